#pragma once

#include "engine/math/Vector3.h"

class GameObject;
class Transform;

// The tools held in the first-person hand, under the view: low and to the right of the aim point,
// so the aim mark and what it points at stay clear.
class HandModels {
public:
    // Where a held tool sits in the view's space (x right, y up, z forward).
    static constexpr Vector3 kHandPosition{0.28f, -0.2f, 0.55f};
    // A held thing points at the aim point this far ahead, so a shot crosses the aim mark there.
    static constexpr float kConvergence = 8.0f;

    // Puts `t` (a child of the view) at the hand, turned toward the aim point.
    static void PutInHand(Transform& t);
    // An inactive object under `view` at the hand.
    static GameObject* Hand(const char* name, Transform* view);
    // The potato gun: barrel, body, grip and the potato hopper, with "Muzzle" at the barrel's end
    // and "MuzzleEffect" (an inactive burst of sparks that plays each time it is shown) there.
    static GameObject* PotatoGun(Transform* view);
};
