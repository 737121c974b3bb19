/*
 * Holds a joint's settings and records what has changed, leaving the physics world to act on it.
 * Changes to bodies, anchors and axes go through Rebuild, while limits, motions, springs and
 * drives go through LimitsChanged, which also wakes the joined bodies. Targets only wake the
 * bodies. Enabling registers the joint with the world, and disabling or destroying it asks for
 * removal.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace {
detail::PhysicsWorld& World() { return detail::PhysicsWorld::Get(); }
}  // namespace

ConfigurableJoint::ConfigurableJoint() = default;

// Copies settings only. The constraint, the built body pointers and the flags keep their header
// defaults, so rebuild_ and limitsDirty_ start true and the copy shares no constraint with its
// source. The connected body is the same one the source refers to.
ConfigurableJoint::ConfigurableJoint(const ConfigurableJoint& other)
    : Component(other),
      connectedBody_(other.connectedBody_),
      anchor_(other.anchor_),
      connectedAnchor_(other.connectedAnchor_),
      autoConfigureConnectedAnchor_(other.autoConfigureConnectedAnchor_),
      axis_(other.axis_),
      secondaryAxis_(other.secondaryAxis_),
      linearLimit_(other.linearLimit_),
      linearLimitSpring_(other.linearLimitSpring_),
      lowAngularXLimit_(other.lowAngularXLimit_),
      highAngularXLimit_(other.highAngularXLimit_),
      angularYLimit_(other.angularYLimit_),
      angularZLimit_(other.angularZLimit_),
      angularXDrive_(other.angularXDrive_),
      angularYZDrive_(other.angularYZDrive_),
      targetRotation_(other.targetRotation_),
      targetAngularVelocity_(other.targetAngularVelocity_),
      projectionMode_(other.projectionMode_),
      projectionDistance_(other.projectionDistance_),
      projectionAngle_(other.projectionAngle_),
      enableCollision_(other.enableCollision_),
      enablePreprocessing_(other.enablePreprocessing_),
      massScale_(other.massScale_),
      connectedMassScale_(other.connectedMassScale_) {
    for (int i = 0; i < 6; ++i) motion_[i] = other.motion_[i];
}

// Runs before any member is destroyed, so constraint_ still exists while the world lets go of the
// joint.
ConfigurableJoint::~ConfigurableJoint() { World().RemoveJoint(this); }

void ConfigurableJoint::Awake() {
    // A joint moves the body on its own object; give it one if it has none.
    if (!GetComponent<Rigidbody>()) gameObject()->AddComponent<Rigidbody>();
}

void ConfigurableJoint::OnEnable() { World().AddJoint(this); }
void ConfigurableJoint::OnDisable() { World().RemoveJoint(this); }
void ConfigurableJoint::OnDestroy() { World().RemoveJoint(this); }

// Touches no constraint here; until the world replaces it, currentAngles goes on reading the old
// one.
void ConfigurableJoint::Rebuild() { rebuild_ = true; }

void ConfigurableJoint::LimitsChanged() {
    limitsDirty_ = true;
    // Bullet does not simulate sleeping bodies, so a new limit or drive would show no effect on a
    // body at rest. Either pointer may be null, for instance before the constraint is built.
    if (ownerBody_) ownerBody_->Wake();
    if (builtConnected_) builtConnected_->Wake();
}

Rigidbody* ConfigurableJoint::connectedBody() const { return connectedBody_.get(); }

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    // Null is accepted and ties the joint to the world instead of a body.
    connectedBody_ = Ref<Rigidbody>(body);
    hadConnectedBody_ = false;  // chosen, not lost
    Rebuild();
}

void ConfigurableJoint::SetAnchor(const Vector3& anchor) {
    anchor_ = anchor;
    Rebuild();
}

Vector3 ConfigurableJoint::connectedAnchor() const { return connectedAnchor_; }

void ConfigurableJoint::SetConnectedAnchor(const Vector3& anchor) {
    connectedAnchor_ = anchor;
    Rebuild();
}

void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool on) {
    if (on == autoConfigureConnectedAnchor_) return;
    autoConfigureConnectedAnchor_ = on;
    // Only switching on needs a rebuild, because the connected anchor must then be computed.
    // Switching off keeps the present value of connectedAnchor_.
    if (on) Rebuild();
}

void ConfigurableJoint::SetAxis(const Vector3& axis) {
    axis_ = axis;
    Rebuild();
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3& axis) {
    secondaryAxis_ = axis;
    Rebuild();
}

// Indices 0 to 2 are linear X, Y, Z and 3 to 5 angular X, Y, Z, so SetAngularYMotion passes 4. The
// index is not range-checked. Setting the same motion again returns early and wakes nothing.
void ConfigurableJoint::SetMotion(int index, ConfigurableJointMotion m) {
    if (motion_[index] == m) return;
    motion_[index] = m;
    LimitsChanged();
}

void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& limit) {
    linearLimit_ = limit;
    LimitsChanged();
}

void ConfigurableJoint::SetLinearLimitSpring(const SoftJointLimitSpring& spring) {
    linearLimitSpring_ = spring;
    LimitsChanged();
}

void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& limit) {
    lowAngularXLimit_ = limit;
    LimitsChanged();
}

void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& limit) {
    highAngularXLimit_ = limit;
    LimitsChanged();
}

void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& limit) {
    angularYLimit_ = limit;
    LimitsChanged();
}

void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& limit) {
    angularZLimit_ = limit;
    LimitsChanged();
}

void ConfigurableJoint::SetAngularXDrive(const JointDrive& drive) {
    angularXDrive_ = drive;
    LimitsChanged();
}

void ConfigurableJoint::SetAngularYZDrive(const JointDrive& drive) {
    angularYZDrive_ = drive;
    LimitsChanged();
}

void ConfigurableJoint::SetTargetRotation(const Quaternion& rotation) {
    // Stored as a unit quaternion, whatever length the caller passes. No dirty flag is raised, so
    // neither a rebuild nor a new pass over the limits is requested.
    targetRotation_ = rotation.normalized();
    if (ownerBody_) ownerBody_->Wake();
    if (builtConnected_) builtConnected_->Wake();
}

void ConfigurableJoint::SetTargetAngularVelocity(const Vector3& velocity) {
    targetAngularVelocity_ = velocity;
    if (ownerBody_) ownerBody_->Wake();
    if (builtConnected_) builtConnected_->Wake();
}

void ConfigurableJoint::SetEnableCollision(bool on) { enableCollision_ = on; }

Vector3 ConfigurableJoint::currentAngles() const {
    if (!constraint_) return Vector3::zero;
    // getAngle returns values cached by the last transform calculation, so they are refreshed from
    // the present body poses first.
    constraint_->calculateTransforms();
    constexpr float kRad2Deg = 57.29577951308232f;
    // Signs are flipped against Bullet's and radians become degrees: a Bullet angle of 0.5 is
    // returned as about -28.65.
    return {-float(constraint_->getAngle(0)) * kRad2Deg, -float(constraint_->getAngle(1)) * kRad2Deg,
            -float(constraint_->getAngle(2)) * kRad2Deg};
}
