#pragma once

namespace detail {

/// One driven angular axis of a joint, as seen at the start of a fixed step.
/// Angles in radians, velocities in rad/s, spring in N·m/rad, damper in N·m·s/rad, force in N·m.
struct DriveAxisState {
    float inertia = 0;        ///< effective inertia about the axis: 1 / (sum of the bodies' inverse inertias)
    float angle = 0;          ///< present angle of the axis
    float velocity = 0;       ///< present relative angular velocity about the axis
    float targetAngle = 0;
    float targetVelocity = 0;
    float spring = 0;
    float damper = 0;
    float maximumForce = 0;
    float step = 0;           ///< fixed step, s
};

/// What to write into the constraint's motor row for this axis.
struct DriveMotorSetting {
    bool enabled = false;
    float targetVelocity = 0;  ///< rate of the axis angle the motor aims for at the end of the step
    float maxMotorForce = 0;   ///< the solver turns it into an impulse limit of maxMotorForce * step
};

/// Backward-Euler drive: the velocity the axis reaches after one step of
/// torque = spring·(θt − θ) + damper·(ωt − ω), both evaluated at the end of the step, solved by the
/// constraint's motor row (implicit, capped at the maximum force). Holds stiff presets
/// (spring · step² ≫ inertia) without the divergence of the explicit form.
/// A drive with neither spring nor damper applies no torque, so its motor is off: otherwise the motor
/// would hold the present velocity and a free axis could not be turned by anything else.
/// The angle error is wrapped to (−π, π] so the axis takes the short way round.
DriveMotorSetting SolveDriveMotor(const DriveAxisState& s);

/// Wraps an angle in radians to (−π, π].
float WrapAngle(float radians);

}  // namespace detail
