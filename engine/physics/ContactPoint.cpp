/*
 * Looks up both colliders of a contact through their stored references.
 */
#include "engine/physics/ContactPoint.h"

#include "engine/physics/Collider.h"

Collider* ContactPoint::thisCollider() const { return thisCollider_.get(); }
Collider* ContactPoint::otherCollider() const { return otherCollider_.get(); }
