#include "player/cameras/ViewEye.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

Camera* ViewEye::ViewCamera() {
    Camera* view = nullptr;
    // Cameras draw in ascending depth: the last one that fills the screen is what the player sees.
    // An overlay that only adds to the picture (clearing depth or nothing) is not a view.
    for (Camera* c : Camera::allCameras()) {
        if (c->targetTexture || !c->isActiveAndEnabled()) continue;
        if (c->clearFlags == CameraClearFlags::Depth || c->clearFlags == CameraClearFlags::Nothing) continue;
        if (c->rect.width < 1.0f || c->rect.height < 1.0f) continue;
        view = c;
    }
    return view;
}

void ViewEye::Follow() {
    const Camera* view = ViewCamera();
    if (!view || view->transform() == transform()) return;
    transform()->SetPositionAndRotation(view->transform()->position(), view->transform()->rotation());
}
