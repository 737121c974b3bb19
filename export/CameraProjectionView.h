#pragma once
#include <vector>

#include "engine/scene/Ref.h"
#include "export/ProjectionView.h"

class Camera;

/// What a camera sees, in screen pixels from the bottom-left of its pixel rectangle; depth in world units in
/// front of the camera. Clipped by the near, far and four side planes of its view volume, computed once.
class CameraProjectionView final : public ProjectionView {
public:
    explicit CameraProjectionView(Camera& camera);

    /// Throws std::runtime_error when the camera has been destroyed since.
    Vector3 Project(const Vector3& world) const override;
    Vector3 Eye() const override { return eye_; }
    const std::vector<Ray>& ClipPlanes() const override { return clipPlanes_; }
    float Width() const override { return width_; }
    float Height() const override { return height_; }

private:
    Ref<Camera> camera_;
    Vector3 eye_;
    float width_;
    float height_;
    std::vector<Ray> clipPlanes_;
};
