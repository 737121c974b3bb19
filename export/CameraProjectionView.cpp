/*
 * Records a camera's eye, pixel size and six clip planes at construction, while `Project` asks the
 * live camera on every call. The two agree only while the camera stays as it was.
 */
#include "export/CameraProjectionView.h"

#include <stdexcept>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace {

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

CameraProjectionView::CameraProjectionView(Camera& camera)
    : camera_(&camera),
      eye_(camera.transform()->position()),
      width_(static_cast<float>(camera.pixelWidth())),
      height_(static_cast<float>(camera.pixelHeight())) {
    const Ray nearRay = camera.ViewportPointToRay({0.5f, 0.5f, 0.0f});
    clipPlanes_.push_back(nearRay);
    // The near ray's direction is negated so that the far plane's normal also points into the
    // volume.
    clipPlanes_.emplace_back(camera.ViewportToWorldPoint({0.5f, 0.5f, camera.farClipPlane}), -nearRay.direction);

    const Vector3 viewport[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Vector3 nearCorner[4], farCorner[4];
    for (int i = 0; i < 4; ++i) {
        nearCorner[i] = camera.ViewportToWorldPoint({viewport[i].x, viewport[i].y, camera.nearClipPlane});
        farCorner[i] = camera.ViewportToWorldPoint({viewport[i].x, viewport[i].y, camera.farClipPlane});
    }
    // Normals point into the view volume.
    for (int i = 0; i < 4; ++i) {
        // For i = 0, with the camera looking along +z, this is forward cross right = (0, 1, 0),
        // which is inward from the bottom side. Reversing the corner order would flip all four
        // normals. They are not unit length.
        const Vector3 n = Cross(farCorner[i] - nearCorner[i], nearCorner[(i + 1) % 4] - nearCorner[i]);
        clipPlanes_.emplace_back(nearCorner[i], n);
    }
}

Vector3 CameraProjectionView::Project(const Vector3& world) const {
    const Camera* camera = camera_.get();
    if (camera == nullptr) throw std::runtime_error("NorvixExport: the camera of the drawing is gone");
    return camera->WorldToScreenPoint(world);
}
