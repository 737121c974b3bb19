#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Animator;
class Transform;

// Leans a character's spine after the animation: the look pitch ("Look") and a stand, crouch or
// seat offset (Euler degrees). Seated, the look pitch is dropped.
class CharacterSpineModifier final : public Behaviour {
public:
    Ref<::Animator> Animator;
    Ref<Transform> Spine;  // found at start when unset
    Vector3 SpineRotationOffsetStand{0, 0, -20};
    Vector3 SpineRotationOffsetCrouch{0, 10, -50};
    Vector3 SpineRotationOffsetSeat{0, 0, -50};

    void Start() override;
    void LateUpdate() override;
    // One pass (LateUpdate's work).
    void Apply();

private:
    Ref<Transform> root_;
};
