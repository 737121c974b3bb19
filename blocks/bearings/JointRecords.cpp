/*
 * Copies a joint's settings into a save record and puts such a record back on a joint. Enums are
 * stored as integers and checked when they return, and the connected body is stored as its root's
 * GUID. Apply does not look that GUID up: the caller finds the body and passes it in.
 */
#include "blocks/bearings/JointRecords.h"

#include "core/Root.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/GameObject.h"

namespace {

JointDriveSave ToSave(const JointDrive& d) { return {d.positionSpring, d.positionDamper, d.maximumForce}; }
JointDrive FromSave(const JointDriveSave& d) { return {d.PositionSpring, d.PositionDamper, d.MaximumForce}; }

// Saved motion numbers outside 0..2 (a damaged file) fall back to locked.
ConfigurableJointMotion Motion(int32_t v) {
    // The check precedes the cast: 2 is converted, while 3 and -1 both give Locked.
    return v >= 0 && v <= 2 ? static_cast<ConfigurableJointMotion>(v) : ConfigurableJointMotion::Locked;
}

}  // namespace

JointSave JointRecords::ToSave(const ConfigurableJoint& joint) {
    JointSave s;
    // Without a connected body, or if it has no Root, the GUID keeps its default.
    if (const Rigidbody* body = joint.connectedBody())
        if (const Root* root = body->GetComponent<Root>()) s.ConnectedBodyGUID = root->GUID.ToString();
    s.Anchor = joint.anchor();
    s.Axis = joint.axis();
    s.ConnectedAnchor = joint.connectedAnchor();
    s.SecondaryAxis = joint.secondaryAxis();
    s.TargetRotation = joint.targetRotation();
    s.AngularXMotion = static_cast<int32_t>(joint.angularXMotion());
    s.AngularYMotion = static_cast<int32_t>(joint.angularYMotion());
    s.AngularZMotion = static_cast<int32_t>(joint.angularZMotion());
    // The leading :: is needed because the member ToSave hides the drive helper of the same name.
    s.AngularXDrive = ::ToSave(joint.angularXDrive());
    s.AngularYZDrive = ::ToSave(joint.angularYZDrive());
    // Tells Apply that the limits, linear motions and projection mode are filled in.
    s.NewInfo = true;
    s.LinearLimit = {joint.linearLimit().limit, joint.linearLimit().bounciness};
    s.LinearLimitSpring = {joint.linearLimitSpring().spring, joint.linearLimitSpring().damper};
    s.XMotion = static_cast<int32_t>(joint.xMotion());
    s.YMotion = static_cast<int32_t>(joint.yMotion());
    s.ZMotion = static_cast<int32_t>(joint.zMotion());
    s.ProjectionMode = static_cast<int32_t>(joint.projectionMode());
    s.EnalbleCollision = joint.enableCollision();
    return s;
}

void JointRecords::Apply(const JointSave& s, ConfigurableJoint& joint, Rigidbody* connectedBody) {
    joint.SetConnectedBody(connectedBody);
    joint.SetAnchor(s.Anchor);
    joint.SetAxis(s.Axis);
    joint.SetConnectedAnchor(s.ConnectedAnchor);
    joint.SetSecondaryAxis(s.SecondaryAxis);
    joint.SetTargetRotation(s.TargetRotation);
    joint.SetAngularXMotion(Motion(s.AngularXMotion));
    joint.SetAngularYMotion(Motion(s.AngularYMotion));
    joint.SetAngularZMotion(Motion(s.AngularZMotion));
    joint.SetAngularXDrive(FromSave(s.AngularXDrive));
    joint.SetAngularYZDrive(FromSave(s.AngularYZDrive));
    if (s.NewInfo) {
        // Begins with the joint's own limit, so fields outside the record are kept.
        SoftJointLimit limit = joint.linearLimit();
        limit.limit = s.LinearLimit.Limit;
        limit.bounciness = s.LinearLimit.Bounciness;
        joint.SetLinearLimit(limit);
        joint.SetLinearLimitSpring(SoftJointLimitSpring{s.LinearLimitSpring.Spring, s.LinearLimitSpring.Damper});
        joint.SetXMotion(Motion(s.XMotion));
        joint.SetYMotion(Motion(s.YMotion));
        joint.SetZMotion(Motion(s.ZMotion));
        // A number outside 0 to 2 turns projection off.
        const int32_t p = s.ProjectionMode;
        joint.SetProjectionMode(p >= 0 && p <= 2 ? static_cast<JointProjectionMode>(p) : JointProjectionMode::None);
    } else {
        // Records without the newer fields get fixed motions, free to move only along X within the
        // joint's existing limit, which stays unchanged along with its projection mode.
        joint.SetXMotion(ConfigurableJointMotion::Limited);
        joint.SetYMotion(ConfigurableJointMotion::Locked);
        joint.SetZMotion(ConfigurableJointMotion::Locked);
    }
    // The saved collision flag is not consulted; a restored joint has collision off.
    joint.SetEnableCollision(false);
}
