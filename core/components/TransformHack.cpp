/*
 * Lets a companion object take over the movement of a physics body while the kinematic flag is
 * set.
 */
#include "core/components/TransformHack.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void TransformHack::SetIsKinematic(bool kinematic) {
    Rigidbody* body = Target.get();
    // Only on switching on does the companion jump to the body; otherwise the body would be pulled
    // to the companion's old pose.
    if (kinematic && !isKinematic_ && body) {
        transform()->SetPositionAndRotation(body->transform()->position(), body->transform()->rotation());
    }
    isKinematic_ = kinematic;
}

void TransformHack::Update() {
    if (!isKinematic_) return;
    if (Rigidbody* body = Target.get()) {
        body->MovePosition(transform()->position());
        body->MoveRotation(transform()->rotation());
    }
}
