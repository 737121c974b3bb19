/*
 * Eases a look-at weight up or down in the animator's IK pass, depending on how near the target
 * is. Enabling finds the animator and registers a listener; disabling gives up its token, as the
 * listener captures this component.
 */
#include "player/characters/IKLook.h"

#include "engine/math/Mathf.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void IKLook::OnEnable() {
    animator_ = GetComponent<Animator>();
    if (!animator_) animator_ = GetComponentInChildren<Animator>();
    if (Animator* a = animator_.get()) ikToken_ = a->AddIKPassListener([this](int) {
        if (Animator* live = animator_.get()) OnAnimatorIK(*live);
    });
}

void IKLook::OnDisable() { ikToken_.Reset(); }

void IKLook::OnAnimatorIK(Animator& animator) {
    const Transform* t = target.get();
    if (!t) return;
    float aim = 0.0f, rate = 3.0f;
    if (Vector3::Distance(t->position(), transform()->position()) < maxDistance) {
        // Aims 1.5 above the target's origin, near the head of a figure whose feet are there. Out
        // of range the point is not updated, so the head eases away from the last one.
        animator.SetLookAtPosition(t->position() + Vector3(0, 1.5f, 0));
        aim = 1.0f;
        rate = 5.0f;
    }
    // Each pass covers a share of the remaining gap. At 0.02 s a frame the share is 0.1 going in,
    // so the weight goes 0, 0.1, 0.19; going out it is 0.06, so 1 falls to 0.94.
    weight_ = Mathf::Lerp(weight_, aim, Time::deltaTime() * rate);
    animator.SetLookAtWeight(weight_, 0.25f, 0.75f, 1.0f, 1.0f);
}
