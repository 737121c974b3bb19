#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

class Collider;
class Rigidbody;
class Transform;
class GameObject;

/// One hit of a ray, sweep or query. `collider` is the child collider itself (its own object is
/// where game components live), `rigidbody` the body it moves with (none for static colliders).
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    int triangleIndex = -1;   ///< triangle meshes only

    Collider* collider() const;
    Rigidbody* rigidbody() const;
    /// The body's transform when there is a body, else the collider's.
    Transform* transform() const;
    /// The collider's own object.
    GameObject* gameObject() const;

    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
};
