#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"
#include "engine/scene/Ref.h"

class Collider;
class Rigidbody;
class Transform;
class GameObject;

/// What a collision hook receives: everything about the *other* side of the contact.
/// `relativeVelocity` = this side's velocity − the other side's, at the centres of mass;
/// `impulse` = the sum of the contact impulses of the last step along their normals (N·s).
class Collision {
public:
    Collider* collider() const;
    Rigidbody* rigidbody() const;
    /// The other body's transform when it has a body, else its collider's.
    Transform* transform() const;
    /// The other collider's own object.
    GameObject* gameObject() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }

    Vector3 relativeVelocity;
    Vector3 impulse;
    std::vector<ContactPoint> contacts;

    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
};
