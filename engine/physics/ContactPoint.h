#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

class Collider;

/// One point of a contact, world space; `normal` points from the other collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;     ///< negative while penetrating, m
    float impulse = 0;        ///< normal impulse of the last step, N·s

    Collider* thisCollider() const;
    Collider* otherCollider() const;

    Ref<Collider> thisCollider_;
    Ref<Collider> otherCollider_;
};
