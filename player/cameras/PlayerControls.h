#pragma once
#include "engine/math/Vector3.h"
#include "engine/platform/CallbackToken.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Animator;
class CameraControls;
class CharacterController;

// The walker that the orbit camera steers: raw arrow/WASD input relative to its own facing, a
// jump on the engine button "Jump", its own gravity, and a head that looks where the camera does.
class PlayerControls final : public Behaviour {
public:
    float jumpHeight = 10.0f;
    float gravity = 20.0f;
    bool useIK = true;

    // Turns the walker to `yawDegrees` when it was moving last frame.
    void SetRotation(float yawDegrees);
    float verticalSpeed() const { return verticalSpeed_; }

    void Start() override;
    void Update() override;

private:
    Ref<Animator> animator_;
    Ref<CharacterController> capsule_;
    Ref<CameraControls> orbit_;
    bool grounded_ = true;
    float verticalSpeed_ = -10.0f;
    float lookWeight_ = 0.0f;
    Vector3 input_;
    CallbackToken ikToken_;  // the look-at in the IK pass; ends with this component
};
