/*
 * Resolves a controller hit's references on demand. The object and transform both come from the
 * collider, even when a body is recorded, and are null when the collider reference yields null.
 */
#include "engine/physics/ControllerColliderHit.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

CharacterController* ControllerColliderHit::controller() const { return controller_.get(); }
Collider* ControllerColliderHit::collider() const { return collider_.get(); }
Rigidbody* ControllerColliderHit::rigidbody() const { return rigidbody_.get(); }

GameObject* ControllerColliderHit::gameObject() const {
    Collider* c = collider();
    return c ? c->gameObject() : nullptr;
}

Transform* ControllerColliderHit::transform() const {
    Collider* c = collider();
    return c ? c->transform() : nullptr;
}
