/*
 * Awake switches the camera off and gives it a texture to draw into; Update then renders it by an
 * explicit call and hands the picture to the sea's shared material. The size is taken from the
 * screen once, in Awake.
 */
#include "player/effects/CameraDepth.h"

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

// Multiplies in 64 bits to avoid overflow, then rounds down: size 1024 on a 1366 x 768 screen
// gives 575. A width of 0 or less gives a square picture instead of a division by zero.
int CameraDepth::PictureHeight(int size, int width, int height) {
    if (width <= 0) return size;
    return static_cast<int>((static_cast<long long>(size) * height) / width);
}

void CameraDepth::Awake() {
    camera_ = GetComponent<Camera>();
    Camera* cam = camera_.get();
    if (!cam) return;
    cam->SetEnabled(false);  // renders only on request
    picture_ = std::make_shared<RenderTexture>(depthSize, PictureHeight(depthSize, Screen::width(), Screen::height()), 0);
    cam->targetTexture = picture_;
}

void CameraDepth::Update() {
    Camera* cam = camera_.get();
    if (!cam) return;
    cam->RenderWithShader(shader, "");
    if (Renderer* r = sea.get())
        if (auto m = r->sharedMaterial()) m->SetTexture("_DepTex", picture_);
}
