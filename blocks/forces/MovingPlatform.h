#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Transform;

// Travels from its start to start + endPos and back, for ever, carrying what enters its trigger.
class MovingPlatform final : public Behaviour {
public:
    Vector3 endPos;
    float moveSpeed = 0.25f;  // fraction of the path a second
    Ref<Transform> moveObject;

    float fraction() const { return fraction_; }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    friend Routine Forward(MovingPlatform& self);
    friend Routine Backward(MovingPlatform& self);
    Vector3 start_;
    float fraction_ = 0;
};
