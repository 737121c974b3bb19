/*
 * Keeps a body's settings and forwards them, with forces and motion, to its Bullet body. While
 * live() is false, velocities are held as pending values and forces are dropped; while the body is
 * kinematic, forces and velocity changes are ignored. Bullet's frame sits at the centre of mass
 * and is turned to the principal axes, so poses are converted to and from the transform's frame.
 * Changes to shape or flags are reported to PhysicsWorld, and getters that depend on the shape
 * sync first when it is dirty.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using detail::FromBt;
using detail::ToBt;

namespace {
detail::PhysicsWorld& World() { return detail::PhysicsWorld::Get(); }

// Bullet damps by v *= (1 − d)^step; we want v *= 1 − drag·step.
float BulletDamping(float drag, float step) {
    // No drag, or no step to spread it over, means no damping. With drag 1 and step 0.02, keep is
    // 0.98 and d is 1 - 0.98^50, about 0.64; Bullet's (1 - d)^0.02 then gives back 0.98 per step.
    if (!(drag > 0) || !(step > 0)) return 0.0f;
    const float keep = 1.0f - drag * step;
    // Drag of 50 or more at a step of 0.02 would reverse the velocity; full damping stops the body
    // instead.
    if (keep <= 0) return 1.0f;
    return 1.0f - std::pow(keep, 1.0f / step);
}
}  // namespace

Rigidbody::Rigidbody() = default;

// Copies settings only. The Bullet body, pending velocities and move target stay with the
// original, so a new setting must be added to this list to survive a copy.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      maxAngularVelocity_(other.maxAngularVelocity_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      detectCollisions_(other.detectCollisions_),
      userCenterOfMass_(other.userCenterOfMass_) {}

// Removal also runs on disable and destroy, so RemoveBody has to accept a body that is already
// out.
Rigidbody::~Rigidbody() { World().RemoveBody(this); }

void Rigidbody::OnEnable() { World().AddBody(this); }
void Rigidbody::OnDisable() { World().RemoveBody(this); }
void Rigidbody::OnDestroy() { World().RemoveBody(this); }

// Bullet does not wake a sleeping body when a force or velocity is applied, so the methods that
// change motion finish with this call.
void Rigidbody::Wake() {
    if (live() && !isKinematic_) body_->activate(true);
}

void Rigidbody::ApplyMassProps() {
    btRigidBody* rb = body_.get();
    if (isKinematic_) {
        rb->setMassProps(0, btVector3(0, 0, 0));
        // setMassProps marks zero-mass bodies static; a kinematic body is not.
        rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        rb->setMassProps(mass_, ToBt(unitInertia_ * mass_));
    }
    // setMassProps changes only the local inertia; this carries it over to the world tensor that
    // the solver uses.
    rb->updateInertiaTensor();
}

// Bullet's damping value fits one step length only, so the step is remembered and the value must
// be worked out again when the step changes.
void Rigidbody::ApplyDamping(float step) {
    dampingStep_ = step;
    World().NoteDampingStep(step);
    if (body_) body_->setDamping(BulletDamping(drag_, step), BulletDamping(angularDrag_, step));
}

void Rigidbody::SetMass(float mass) {
    // The negated test also catches NaN. A refused value leaves the old mass in place.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Debug::LogError("Rigidbody.SetMass: mass must be positive and finite");
        return;
    }
    mass_ = mass;
    if (live()) {
        ApplyMassProps();
        Wake();
    }
}

void Rigidbody::SetDrag(float drag) {
    // With 0 as the first argument, std::max turns NaN into 0 as well as negative drag.
    drag_ = std::max(0.0f, drag);
    if (live()) ApplyDamping(Time::fixedDeltaTime());
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (live()) ApplyDamping(Time::fixedDeltaTime());
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (!live()) return;
    // The flag keeps the world from writing its own gravity into this body, but does not clear the
    // gravity already stored there, so the next line sets that too.
    body_->setFlags(use ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(use && !isKinematic_ ? ToBt(World().gravity()) : btVector3(0, 0, 0));
    Wake();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // A target set under the old mode must not move the body after the switch.
    hasMoveTarget_ = false;
    World().BodyFlagsChanged(this);
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (detect == detectCollisions_) return;
    detectCollisions_ = detect;
    World().BodyFlagsChanged(this);
}

Vector3 Rigidbody::velocity() const { return live() ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!live()) {
        pendingVelocity_ = v;
        return;
    }
    if (isKinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    Wake();
}

Vector3 Rigidbody::angularVelocity() const {
    return live() ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    // Limits the length and keeps the axis: with a maximum of 7, (0, 14, 0) becomes (0, 7, 0).
    // Pending values are clamped too.
    Vector3 clamped = Vector3::ClampMagnitude(w, maxAngularVelocity_);
    if (!live()) {
        pendingAngularVelocity_ = clamped;
        return;
    }
    if (isKinematic_) return;
    body_->setAngularVelocity(ToBt(clamped));
    Wake();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = std::max(0.0f, radiansPerSecond); }

Vector3 Rigidbody::centerOfMass() const {
    // com_ is out of date while the shape is dirty, and the sync rebuilds it.
    if (live() && shapeDirty_) World().Sync(true);
    return userCenterOfMass_ ? *userCenterOfMass_ : com_;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    userCenterOfMass_ = local;
    World().BodyShapeChanged(this);
    // Syncing at once means that the getters and forces that follow already use the new centre.
    if (live()) World().Sync(true);
}

void Rigidbody::ResetCenterOfMass() {
    userCenterOfMass_.reset();
    World().BodyShapeChanged(this);
    if (live()) World().Sync(true);
}

void Rigidbody::ResetInertiaTensor() {
    World().BodyShapeChanged(this);
    if (live()) World().Sync(true);
}

Vector3 Rigidbody::inertiaTensor() const {
    if (live() && shapeDirty_) World().Sync(true);
    // Scaling on read keeps this right after SetMass, with no rebuild. The values lie along the
    // axes given by inertiaTensorRotation().
    return unitInertia_ * mass_;
}

Quaternion Rigidbody::inertiaTensorRotation() const {
    if (live() && shapeDirty_) World().Sync(true);
    return principal_;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (live()) {
        if (shapeDirty_) World().Sync(true);
        return FromBt(body_->getCenterOfMassPosition());
    }
    return transform()->TransformPoint(centerOfMass());
}

Vector3 Rigidbody::position() const {
    if (!live()) return transform()->position();
    // Bullet's pose is the object's pose times the centre of mass frame, so the inverse of that
    // frame takes it off again. With com_ (0, 1, 0), no rotation and Bullet at (3, 5, 0), the
    // position is (3, 4, 0).
    const btTransform origin = body_->getWorldTransform() * ToBt(com_, principal_).inverse();
    return FromBt(origin.getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!live()) return transform()->rotation();
    const btTransform origin = body_->getWorldTransform() * ToBt(com_, principal_).inverse();
    return FromBt(origin.getRotation());
}

// Teleports: a pending move is cancelled, and the sync hands the new transform to Bullet before
// returning.
void Rigidbody::SetPosition(const Vector3& position) {
    hasMoveTarget_ = false;
    transform()->SetPosition(position);
    World().Sync(true);
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    hasMoveTarget_ = false;
    transform()->SetRotation(rotation);
    World().Sync(true);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!live() || !isKinematic_) {
        SetPosition(position);
        return;
    }
    // A target holds both position and rotation. The half not given is filled from the current
    // pose, but only for the first call, so MovePosition and MoveRotation can be combined before
    // the target is used.
    if (!hasMoveTarget_) moveRotation_ = rotation();
    hasMoveTarget_ = true;
    movePosition_ = position;
    World().NoteMoveTarget(this);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!live() || !isKinematic_) {
        SetRotation(rotation);
        return;
    }
    if (!hasMoveTarget_) movePosition_ = position();
    hasMoveTarget_ = true;
    moveRotation_ = rotation.normalized();
    World().NoteMoveTarget(this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!live() || isKinematic_) return;
    btRigidBody* rb = body_.get();
    // With mass 2 and a force of 10, Force accelerates by 5 and Acceleration by 10, while Impulse
    // changes the velocity by 5 at once and VelocityChange by 10.
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: rb->applyCentralForce(ToBt(force * mass_)); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force)); break;
    }
    Wake();
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!live() || isKinematic_) return;
    btRigidBody* rb = body_.get();
    // Bullet expects the offset from the centre of mass, in world axes, not from the transform's
    // origin.
    const btVector3 rel = ToBt(position) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: rb->applyForce(ToBt(force), rel); break;
        case ForceMode::Acceleration: rb->applyForce(ToBt(force * mass_), rel); break;
        case ForceMode::Impulse: rb->applyImpulse(ToBt(force), rel); break;
        case ForceMode::VelocityChange: rb->applyImpulse(ToBt(force * mass_), rel); break;
    }
    Wake();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!live() || isKinematic_) return;
    btRigidBody* rb = body_.get();
    // World inertia for the modes that ignore it: I = R·diag(I)·Rᵀ on the principal axes.
    auto inertiaTimes = [&](const btVector3& a) {
        // Bullet's basis is aligned with the principal axes, so in that frame the inertia is one
        // factor per axis: turn in, scale, turn back.
        const btMatrix3x3& r = rb->getWorldTransform().getBasis();
        const btVector3 local = r.transpose() * a;
        const btVector3 i = ToBt(unitInertia_ * mass_);
        return r * btVector3(local.x() * i.x(), local.y() * i.y(), local.z() * i.z());
    };
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(ToBt(torque)); break;
        case ForceMode::Acceleration: rb->applyTorque(inertiaTimes(ToBt(torque))); break;
        case ForceMode::Impulse: rb->applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::VelocityChange: rb->setAngularVelocity(rb->getAngularVelocity() + ToBt(torque)); break;
    }
    Wake();
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!live() || isKinematic_) return;
    const Vector3 com = worldCenterOfMass();
    const float distance = Vector3::Distance(com, position);
    if (radius > 0 && distance > radius) return;
    // Strength falls linearly to zero at the radius: at distance 2.5 of 10 it is 0.75. A radius of
    // zero or less means unlimited range at full strength.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // The modifier lowers the source for the direction only, not for the falloff. A body 3 to the
    // side with modifier 4 is pushed along (0.6, 0.8).
    Vector3 dir = (com - (position - Vector3::up * upwardsModifier)).normalized();
    if (dir == Vector3::zero) dir = Vector3::up;
    AddForce(dir * (explosionForce * falloff), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!live()) return Vector3::zero;
    // Linear velocity plus spin cross offset: spin (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
    return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

void Rigidbody::Sleep() {
    if (!live() || isKinematic_) return;
    // Velocities are cleared first, so that the body does not resume its old motion when woken.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { Wake(); }

bool Rigidbody::IsSleeping() const { return live() && body_->getActivationState() == ISLAND_SLEEPING; }
