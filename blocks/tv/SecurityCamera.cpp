/*
 * Checks the target texture every frame and writes the camera's enabled flag only when it differs.
 */
#include "blocks/tv/SecurityCamera.h"

#include "engine/render/Camera.h"

void SecurityCamera::LateUpdate() {
    if (::Camera* camera = Camera.get()) {
        const bool films = camera->targetTexture != nullptr;
        if (camera->enabled() != films) camera->SetEnabled(films);
    }
}
