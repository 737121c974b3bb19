#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

class CharacterController;
class Collider;
class Rigidbody;
class Transform;
class GameObject;

/// One contact of a CharacterController's Move, world space.
struct ControllerColliderHit {
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;    ///< unit direction of the move segment that hit
    float moveLength = 0;     ///< length of the move still left when it hit, m

    CharacterController* controller() const;
    Collider* collider() const;
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;

    Ref<CharacterController> controller_;
    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
};
