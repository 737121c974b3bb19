/*
 * Pulls a character's hands and feet to target transforms during the animator's IK pass. Enabling
 * finds the animator and subscribes to that pass, disabling ends the subscription, and each pass
 * reads the targets' current poses.
 */
#include "player/characters/CharacterIK.h"

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// The animator and the subscription are not copied, as the copy gets its own in OnEnable; its
// first pass also clears the goal weights.
CharacterIK::CharacterIK(const CharacterIK& other)
    : Behaviour(other),
      LeftHandTarget(other.LeftHandTarget),
      RightHandTarget(other.RightHandTarget),
      LeftFootTarget(other.LeftFootTarget),
      RightFootTarget(other.RightFootTarget),
      isActive_(other.isActive_),
      resetWeights_(true) {}

void CharacterIK::ResetTargets() {
    LeftHandTarget = RightHandTarget = LeftFootTarget = RightFootTarget = nullptr;
}

void CharacterIK::OnEnable() {
    animator_ = GetComponent<Animator>();
    if (!animator_) animator_ = GetComponentInChildren<Animator>();
    // The callback captures this component, so it must not outlast it; the token held here
    // controls the subscription.
    if (Animator* a = animator_.get()) ikToken_ = a->AddIKPassListener([this](int) {
        if (Animator* live = animator_.get()) OnAnimatorIK(*live);
    });
}

void CharacterIK::OnDisable() { ikToken_.Reset(); }

void CharacterIK::OnAnimatorIK(Animator& animator) {
    // Runs before the active check, so an inactive component still clears the weights once.
    if (resetWeights_) {
        for (AvatarIKGoal g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot}) {
            animator.SetIKPositionWeight(g, 0.0f);
            animator.SetIKRotationWeight(g, 0.0f);
        }
        resetWeights_ = false;
    }
    if (!isActive_) return;
    const std::pair<AvatarIKGoal, const Ref<Transform>*> goals[] = {
        {AvatarIKGoal::LeftFoot, &LeftFootTarget},
        {AvatarIKGoal::RightFoot, &RightFootTarget},
        {AvatarIKGoal::LeftHand, &LeftHandTarget},
        {AvatarIKGoal::RightHand, &RightHandTarget},
    };
    for (const auto& [goal, target] : goals) {
        const Transform* t = target->get();
        if (!t) continue;
        animator.SetIKPositionWeight(goal, 1.0f);
        animator.SetIKRotationWeight(goal, 1.0f);
        animator.SetIKPosition(goal, t->position());
        animator.SetIKRotation(goal, t->rotation());
    }
}
