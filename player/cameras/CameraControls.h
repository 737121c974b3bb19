#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// A third-person orbit camera for the mouse: yaw and pitch from the mouse, distance from the
// wheel, pulled in by geometry of clipMask between the focus and the camera.
class CameraControls final : public Behaviour {
public:
    Ref<Transform> target;
    float distance = 3.5f;
    float xSpeed = 2.0f, ySpeed = 2.0f;
    float yMinLimit = -70.0f, yMaxLimit = 80.0f;
    float distanceMin = 1.0f, distanceMax = 10.0f;
    Vector3 targetOffset;
    int clipMask = Physics::DefaultRaycastLayers;

    void SetTarget(Transform* t);
    float currentDistance() const { return current_; }

    void Start() override;
    void LateUpdate() override;

private:
    float yaw_ = 0, pitch_ = 0, current_ = 3.5f;
};
