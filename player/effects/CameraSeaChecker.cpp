/*
 * Turns the camera's orthographic size into the material's "_Pure" value and sets "_Pure" and
 * "_Tile" to 0 on destruction.
 */
#include "player/effects/CameraSeaChecker.h"

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

void CameraSeaChecker::Awake() { camera_ = Camera::main(); }

void CameraSeaChecker::Update() {
    if (!mat) return;
    const Camera* cam = camera_ ? camera_.get() : Camera::main();
    if (!cam) return;
    // With sizes from 10 to 30, a camera size of 20 gives a share of 0.5 and a "_Pure" of 0.3.
    const float share = (cam->orthographicSize - minSize) / (maxSize - minSize);
    if (share != lastShare_) {
        lastShare_ = Mathf::Clamp01(share);
        mat->SetFloat("_Pure", 0.6f * lastShare_);
    }
}

void CameraSeaChecker::OnDestroy() {
    if (!mat) return;
    mat->SetFloat("_Pure", 0.0f);
    mat->SetFloat("_Tile", 0.0f);
}
