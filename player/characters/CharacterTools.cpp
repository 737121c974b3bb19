/*
 * Maps the kind of item in hand to one tool model, shows it in place of the last and gives the
 * character's IK component its grips. OnToolChanged does the switching and remembers the kind, so
 * that enabling or Reactivate can run it again. Update tilts and lowers the whole set while the
 * character's animator has Crouch on.
 */
#include "player/characters/CharacterTools.h"

#include "app/services/GameConstants.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/characters/CharacterIK.h"

void CharacterTools::Start() {
    own_ = transform();
    started_ = true;
}

void CharacterTools::OnEnable() {
    // Does nothing until Start has run and a tool is held; a later enabling sets up the model and
    // the hands again from CurrentType.
    if (started_ && Current) OnToolChanged(CurrentType);
}

void CharacterTools::OnToolChanged(ItemType kind) {
    // Must come before Current changes, or the old model would stay visible beside the new one.
    // Choosing the same tool again hides it here and shows it at the end.
    if (GameObject* shown = Current.get()) shown->SetActive(false);
    CurrentType = kind;
    ::CharacterIK* ik = CharacterIK.get();
    bool ikOn = true;
    if (kind == ItemType::Hammer) {
        Current = HammerTool;
        if (ik) ik->RightHandTarget = HammerRightHandTarget, ik->LeftHandTarget = HammerLeftHandTarget;
    } else if (kind == ItemType::ConnectionTool) {
        Current = ConnectTool;
        if (ik) ik->RightHandTarget = ConnectToolRightHandTarget;
    } else if (kind == ItemType::GravityTool) {
        Current = GravityTool;
        if (ik) ik->RightHandTarget = GravityToolRightHandTarget;
    } else if (kind == ItemType::PotatoGun || kind == ItemType::PotatoGunTool) {
        // Two item kinds share the one gun model and its grips.
        Current = PotatoGun;
        if (ik) ik->LeftHandTarget = PotatoGunLeftHandTarget, ik->RightHandTarget = PotatoGunRightHandTarget;
    } else if (IsPaint(kind)) {
        Current = Paint;
        if (ik) ik->RightHandTarget = PaintRightHandTarget;
        if (GameObject* can = Paint.get()) {
            // The can is still hidden at this point, so the search has to include inactive
            // objects.
            if (Renderer* r = can->GetComponentInChildren<Renderer>(true)) {
                // A paint kind without a colour leaves the can's tint as it was.
                if (const auto colour = GameConstants::PaintColor(kind))
                    if (auto m = r->material()) m->SetColor("_SecondaryColor", *colour);
            }
        }
    } else {
        // Any other kind means empty hands: no model, and the IK lets go of its targets.
        Current = nullptr;
        ikOn = false;
    }
    if (ik) {
        if (ikOn) ik->SetIsActive(true);
        else {
            ik->SetIsActive(false);  // also marks the weights for their reset
        }
    }
    // Shown last, once its grips and colour are in place.
    if (GameObject* shown = Current.get()) shown->SetActive(true);
}

void CharacterTools::OnToolUsed() {
    GameObject* held = Current.get();
    if (!held || CurrentType != ItemType::Hammer) return;
    // This is the animator on the hammer model, not the character's own one in the Animator
    // member.
    if (::Animator* a = held->GetComponentInChildren<::Animator>(true)) a->Play("HitRemote");
}

void CharacterTools::Update() {
    // Before Start has stored own_, the transform is looked up directly.
    Transform* t = own_ ? own_.get() : transform();
    const bool crouched = Animator && Animator->GetBool("Crouch");
    t->SetLocalRotation(crouched ? CrouchRotation : StandRotation);
    // Reads the position back so that x and z keep whatever placement the set was given; y alone
    // follows the posture.
    Vector3 p = t->localPosition();
    p.y = crouched ? PosYCrouch : PosYStand;
    t->SetLocalPosition(p);
}
