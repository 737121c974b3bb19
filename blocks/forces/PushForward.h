#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Rigidbody;

// A steady push along the body's forward axis while its forward speed is below MaxVelocity, a
// brake of StopForce once it reaches it.
class PushForward final : public Behaviour {
public:
    float Force = 0.0f;
    float StopForce = 0.0f;
    float MaxVelocity = 0.0f;

    void Start() override;
    void FixedUpdate() override;

private:
    Ref<Rigidbody> body_;
};
