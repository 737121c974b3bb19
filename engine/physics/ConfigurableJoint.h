#pragma once
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJointMotion.h"
#include "engine/physics/JointDrive.h"
#include "engine/physics/JointProjectionMode.h"
#include "engine/physics/SoftJointLimit.h"
#include "engine/physics/SoftJointLimitSpring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Rigidbody;
class btGeneric6DofSpring2Constraint;
namespace detail {
class PhysicsWorld;
}

/// A joint between the Rigidbody on its own object and `connectedBody` (none: the world), with six
/// configurable axes. The joint frame: X = `axis`, Y = `secondaryAxis` (made orthogonal), Z = X × Y,
/// in the own body's local space, placed at `anchor`. The rest pose is the pose of the two bodies
/// when the constraint is built; angles, limits and `targetRotation` are relative to it.
///
/// Changing the connected body, the anchors or the axes rebuilds the constraint from the present
/// poses at the next physics sync (several changes in one frame rebuild once).
class ConfigurableJoint final : public Component {
public:
    ConfigurableJoint();
    ConfigurableJoint(const ConfigurableJoint& other);
    ~ConfigurableJoint() override;

    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }                    ///< own local space
    void SetAnchor(const Vector3& anchor);
    /// The connected body's local space, or world space without a connected body. While
    /// autoConfigureConnectedAnchor is on it is computed to meet `anchor` when the joint is built.
    Vector3 connectedAnchor() const;
    void SetConnectedAnchor(const Vector3& anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    Vector3 axis() const { return axis_; }
    void SetAxis(const Vector3& axis);
    Vector3 secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const Vector3& axis);

    ConfigurableJointMotion xMotion() const { return motion_[0]; }
    ConfigurableJointMotion yMotion() const { return motion_[1]; }
    ConfigurableJointMotion zMotion() const { return motion_[2]; }
    ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

    /// One radius (m) for every Limited linear axis.
    SoftJointLimit linearLimit() const { return linearLimit_; }
    void SetLinearLimit(const SoftJointLimit& limit);
    /// Spring > 0 makes the linear limit soft: free inside, sprung back outside.
    SoftJointLimitSpring linearLimitSpring() const { return linearLimitSpring_; }
    void SetLinearLimitSpring(const SoftJointLimitSpring& spring);
    /// Angular limits in degrees: X from low to high, Y and Z symmetric.
    SoftJointLimit lowAngularXLimit() const { return lowAngularXLimit_; }
    void SetLowAngularXLimit(const SoftJointLimit& limit);
    SoftJointLimit highAngularXLimit() const { return highAngularXLimit_; }
    void SetHighAngularXLimit(const SoftJointLimit& limit);
    SoftJointLimit angularYLimit() const { return angularYLimit_; }
    void SetAngularYLimit(const SoftJointLimit& limit);
    SoftJointLimit angularZLimit() const { return angularZLimit_; }
    void SetAngularZLimit(const SoftJointLimit& limit);

    /// Drive of the angular X axis, and of Y and Z (each axis driven on its own).
    JointDrive angularXDrive() const { return angularXDrive_; }
    void SetAngularXDrive(const JointDrive& drive);
    JointDrive angularYZDrive() const { return angularYZDrive_; }
    void SetAngularYZDrive(const JointDrive& drive);
    /// Wanted rotation of the own body relative to the rest pose, in the joint frame.
    Quaternion targetRotation() const { return targetRotation_; }
    void SetTargetRotation(const Quaternion& rotation);
    /// Wanted angular velocity of the own body relative to the connected one, rad/s, joint frame.
    Vector3 targetAngularVelocity() const { return targetAngularVelocity_; }
    void SetTargetAngularVelocity(const Vector3& velocity);

    JointProjectionMode projectionMode() const { return projectionMode_; }
    void SetProjectionMode(JointProjectionMode mode) { projectionMode_ = mode; }
    float projectionDistance() const { return projectionDistance_; }
    void SetProjectionDistance(float metres) { projectionDistance_ = metres; }
    float projectionAngle() const { return projectionAngle_; }
    void SetProjectionAngle(float degrees) { projectionAngle_ = degrees; }

    /// Whether the two joined bodies collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);
    /// Kept for records; the solver has no preprocessing step to switch.
    bool enablePreprocessing() const { return enablePreprocessing_; }
    void SetEnablePreprocessing(bool on) { enablePreprocessing_ = on; }
    /// Kept for records; the solver weighs bodies by their own masses only.
    float massScale() const { return massScale_; }
    void SetMassScale(float s) { massScale_ = s; }
    float connectedMassScale() const { return connectedMassScale_; }
    void SetConnectedMassScale(float s) { connectedMassScale_ = s; }

    /// Present angle of each angular axis relative to the rest pose, degrees (0 when not built).
    Vector3 currentAngles() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld;
    friend class Rigidbody;

    void SetMotion(int index, ConfigurableJointMotion m);
    void Rebuild();       // frames from present poses, next sync
    void LimitsChanged(); // limits, motions or drives: re-applied next sync, bodies woken

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
    Vector3 axis_{1, 0, 0};
    Vector3 secondaryAxis_{0, 1, 0};
    ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    SoftJointLimit linearLimit_;
    SoftJointLimitSpring linearLimitSpring_;
    SoftJointLimit lowAngularXLimit_;
    SoftJointLimit highAngularXLimit_;
    SoftJointLimit angularYLimit_;
    SoftJointLimit angularZLimit_;
    JointDrive angularXDrive_;
    JointDrive angularYZDrive_;
    Quaternion targetRotation_;
    Vector3 targetAngularVelocity_;
    JointProjectionMode projectionMode_ = JointProjectionMode::None;
    float projectionDistance_ = 0.1f;
    float projectionAngle_ = 180.0f;
    bool enableCollision_ = false;
    bool enablePreprocessing_ = true;
    float massScale_ = 1.0f;
    float connectedMassScale_ = 1.0f;

    // Runtime state owned by the physics world.
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    Rigidbody* ownerBody_ = nullptr;      // bodies the constraint was built on
    Rigidbody* builtConnected_ = nullptr;
    bool registered_ = false;
    bool rebuild_ = true;
    bool limitsDirty_ = true;
    bool framesDirty_ = false;
    int rotateOrder_ = 0;
    bool inWorld_ = false;
    bool addedWithCollision_ = false;
    bool hadConnectedBody_ = false;
    int listIndex_ = -1;
    // Joint frames in each body's origin frame (connected: world frame when none).
    Vector3 ownFramePosition_;
    Quaternion ownFrameRotation_;
    Vector3 connectedFramePosition_;
    Quaternion connectedFrameRotation_;
};
