/*
 * Resolves the references stored in a hit on each call. transform() prefers the body and
 * gameObject() uses the collider alone; both give null when nothing is left to name.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

Collider* RaycastHit::collider() const { return collider_.get(); }
Rigidbody* RaycastHit::rigidbody() const { return rigidbody_.get(); }

Transform* RaycastHit::transform() const {
    if (Rigidbody* b = rigidbody()) return b->transform();
    if (Collider* c = collider()) return c->transform();
    return nullptr;
}

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider();
    return c ? c->gameObject() : nullptr;
}
