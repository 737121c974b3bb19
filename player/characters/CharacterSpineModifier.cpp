/*
 * Rebuilds the spine's rotation in LateUpdate from the root's angles and the animator's Look
 * value, then turns it by the offset for the current posture. Start fills in whichever of the
 * animator and spine was not assigned, and Apply does nothing while either is missing.
 */
#include "player/characters/CharacterSpineModifier.h"

#include "engine/math/Quaternion.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void CharacterSpineModifier::Start() {
    if (!Animator) Animator = GetComponentInChildren<::Animator>();
    if (!Spine && Animator) Spine = Animator->GetBoneTransform(HumanBodyBones::Spine);
    root_ = transform();
}

void CharacterSpineModifier::LateUpdate() { Apply(); }

void CharacterSpineModifier::Apply() {
    ::Animator* animator = Animator.get();
    Transform* spine = Spine.get();
    if (!root_) root_ = transform();
    Transform* root = root_.get();
    if (!animator || !spine || !root) return;
    const Vector3 rootAngles = root->localEulerAngles();
    // Written from scratch on each pass, so the offset multiplied on below cannot pile up from
    // frame to frame.
    spine->SetLocalRotation(Quaternion::Euler(rootAngles.x, rootAngles.y, animator->GetFloat("Look")));
    // Crouch is tested first and wins if both flags are on.
    if (animator->GetBool("Crouch")) {
        spine->SetRotation(spine->rotation() * Quaternion::Euler(SpineRotationOffsetCrouch));
    } else if (animator->GetBool("Seat")) {
        spine->SetLocalRotation(Quaternion::Euler(rootAngles));
        spine->SetRotation(spine->rotation() * Quaternion::Euler(SpineRotationOffsetSeat));
    } else {
        // Multiplying on the right turns about the spine's own axes. With the root at zero angles,
        // the default offset of -20 and a Look of 10, the spine ends at 10 - 20 = -10 degrees
        // about z.
        spine->SetRotation(spine->rotation() * Quaternion::Euler(SpineRotationOffsetStand));
    }
}
