#pragma once
#include "engine/platform/CallbackToken.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Animator;
class Transform;

// Turns a character's head towards a target that comes nearer than maxDistance, easing in at rate
// 5 and out at rate 3 in the animator's IK pass.
class IKLook final : public Behaviour {
public:
    IKLook() = default;
    IKLook(const IKLook& other) : Behaviour(other), target(other.target), maxDistance(other.maxDistance) {}

    Ref<Transform> target;
    float maxDistance = 5.0f;

    void SetTarget(Transform* t) { target = t; }
    float lookWeight() const { return weight_; }
    void OnAnimatorIK(Animator& animator);

    void OnEnable() override;
    void OnDisable() override;

private:
    float weight_ = 0.0f;
    Ref<Animator> animator_;
    CallbackToken ikToken_;
};
