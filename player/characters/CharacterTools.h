#pragma once
#include "app/services/ItemType.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Animator;
class CharacterIK;
class Transform;

// The tools a remote player's character holds ("characters/Tools", hung on its spine): shows the
// model of the item kind in hand and points the character's hands at its grips.
class CharacterTools final : public Behaviour {
public:
    Ref<GameObject> ConnectTool, HammerTool, Paint, GravityTool, PotatoGun;
    Ref<GameObject> Current;
    ItemType CurrentType = ItemType::Nothing;
    Ref<Transform> PaintRightHandTarget, HammerRightHandTarget, HammerLeftHandTarget, ConnectToolRightHandTarget,
        GravityToolRightHandTarget, PotatoGunRightHandTarget, PotatoGunLeftHandTarget;
    Ref<::CharacterIK> CharacterIK;
    Ref<::Animator> Animator;
    Quaternion StandRotation, CrouchRotation;
    float PosYStand = 0.0f, PosYCrouch = 0.0f;

    void OnToolChanged(ItemType kind);
    void OnToolUsed();
    void Reactivate() { OnToolChanged(CurrentType); }

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    Ref<Transform> own_;
    bool started_ = false;
};
