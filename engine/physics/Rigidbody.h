#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/detail/ObjectInfo.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;
class Collider;
class ConfigurableJoint;
namespace detail {
class PhysicsWorld;
}

/// A simulated body. Its colliders are the live colliders on its object and below, down to the next
/// body. Two frames: the body's origin is its object's transform; Bullet's body frame sits at the
/// centre of mass, turned onto the principal axes of inertia. Velocities are world-space, angular
/// velocity in rad/s about the centre of mass.
///
/// The transform and the body stay in step both ways: after each physics step the transform takes
/// the body's pose; a transform moved by code teleports the body at the next physics sync.
class Rigidbody final : public Component {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);                       ///< kg, > 0
    float drag() const { return drag_; }
    void SetDrag(float drag);                       ///< per second: v *= 1 − drag·step
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    /// Kinematic bodies follow their transform / MovePosition and push dynamic bodies. Switching
    /// re-adds the body and its joints; joints stay attached.
    void SetIsKinematic(bool kinematic);
    bool detectCollisions() const { return detectCollisions_; }
    /// Off: the body touches nothing and raises no contact or trigger hooks.
    void SetDetectCollisions(bool detect);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;                ///< rad/s, world axes
    void SetAngularVelocity(const Vector3& w);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);  ///< enforced after each step; default 7

    /// Centre of mass in the body's local space: from the colliders until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    /// Back to the centre computed from the live, non-trigger colliders (recomputed now).
    void ResetCenterOfMass();
    /// Recomputes the inertia tensor from the colliders about the present centre of mass.
    void ResetInertiaTensor();
    Vector3 inertiaTensor() const;                  ///< principal moments, kg·m²
    Quaternion inertiaTensorRotation() const;       ///< principal axes in the body's local space
    Vector3 worldCenterOfMass() const;

    /// The body's pose (its origin), as simulated.
    Vector3 position() const;
    Quaternion rotation() const;
    /// Teleports the body (and its transform) at once.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    /// Kinematic bodies move there during the next step, pushing what is in the way; dynamic bodies
    /// are teleported.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes away from `position`, scaled down linearly to nothing at `radius` (radius 0: full force
    /// at any distance). The direction is taken from a point `upwardsModifier` below the explosion,
    /// which lifts bodies. Applied at the centre of mass.
    void AddExplosionForce(float explosionForce, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    /// Velocity of the body at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld;
    friend class ConfigurableJoint;
    friend class Collider;

    bool live() const { return body_ != nullptr && inWorld_; }
    void ApplyDamping(float step);
    void ApplyMassProps();
    void Wake();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    std::optional<Vector3> userCenterOfMass_;

    // Values set before the body joined the world.
    Vector3 pendingVelocity_;
    Vector3 pendingAngularVelocity_;

    // Runtime state owned by the physics world.
    std::unique_ptr<btRigidBody> body_;
    std::shared_ptr<btCollisionShape> shape_;       // compound of the children, or the empty shape
    std::vector<Collider*> colliders_;              // every collider attached to this body
    std::vector<Collider*> compoundChildren_;       // by compound child index
    detail::ObjectInfo info_;
    std::vector<ConfigurableJoint*> joints_;        // joints that use this body (own or connected)
    bool inWorld_ = false;
    bool shapeDirty_ = true;
    int listIndex_ = -1;
    int dirtyIndex_ = -1;
    bool inMoveList_ = false;                       // in the world's list of pending kinematic moves
    std::uint64_t syncStamp_ = 0;
    std::uint64_t descendantStamp_ = 0;             // transform descendant stamp its colliders were checked at
    bool massFrameIdentity_ = true;                 // centre of mass on the origin, principal axes = local axes
    Vector3 lastScale_{1, 1, 1};
    // Centre-of-mass frame in the origin frame, and per-kg principal inertia.
    Vector3 com_;
    Quaternion principal_;
    Vector3 unitInertia_{0.1f, 0.1f, 0.1f};
    bool hasMoveTarget_ = false;
    bool awakeLastStep_ = true;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    float dampingStep_ = 0;                         // step the Bullet damping was computed for
};
