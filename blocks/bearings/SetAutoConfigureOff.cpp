/*
 * One-shot start step for a joint; with no joint set it returns first and the component stays.
 */
#include "blocks/bearings/SetAutoConfigureOff.h"

#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"

void SetAutoConfigureOff::Start() {
    ConfigurableJoint* joint = Joint.get();
    if (!joint) return;
    joint->SetAutoConfigureConnectedAnchor(false);
    Destroy(this);
}
