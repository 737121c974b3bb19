#pragma once
#include "engine/platform/CallbackToken.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Animator;
class Transform;

// Holds a character's hands and feet to grips and pedals in the animator's IK pass: while active,
// each goal with a target follows it fully; every change of IsActive first zeroes all four
// weights once.
class CharacterIK final : public Behaviour {
public:
    CharacterIK() = default;
    CharacterIK(const CharacterIK& other);

    Ref<Transform> LeftHandTarget, RightHandTarget, LeftFootTarget, RightFootTarget;

    bool IsActive() const { return isActive_; }
    void SetIsActive(bool active) {
        isActive_ = active;
        resetWeights_ = true;
    }
    void ResetTargets();
    // Marks the weights for a reset without changing IsActive.
    void MarkWeightsReset() { resetWeights_ = true; }

    // One IK pass (the animator's listener calls it).
    void OnAnimatorIK(Animator& animator);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool isActive_ = false;
    bool resetWeights_ = true;
    Ref<Animator> animator_;
    CallbackToken ikToken_;
};
