/*
 * Holds a body near a set forward speed by pushing or braking in each physics step.
 */
#include "blocks/forces/PushForward.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void PushForward::Start() { body_ = GetComponent<Rigidbody>(); }

void PushForward::FixedUpdate() {
    Rigidbody* body = body_.get();
    if (!body) return;
    // In local space z is the forward speed, so sideways motion does not count.
    const Vector3 local = transform()->InverseTransformDirection(body->velocity());
    const Vector3 forward = transform()->forward();
    if (MaxVelocity > local.z) body->AddForce(forward * Force);
    else body->AddForce(forward * -StopForce);
}
