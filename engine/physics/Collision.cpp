/*
 * Resolves the other side of a contact from stored references; transform prefers the body's object
 * while gameObject stays with the collider's, so the two can differ.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

Collider* Collision::collider() const { return collider_.get(); }
Rigidbody* Collision::rigidbody() const { return rigidbody_.get(); }

Transform* Collision::transform() const {
    if (Rigidbody* b = rigidbody()) return b->transform();
    if (Collider* c = collider()) return c->transform();
    return nullptr;
}

GameObject* Collision::gameObject() const {
    Collider* c = collider();
    return c ? c->gameObject() : nullptr;
}
