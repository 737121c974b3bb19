/*
 * Turns a spring-damper drive into a motor velocity and force cap; degenerate input returns the
 * default, disabled setting.
 */
#include "engine/physics/detail/DriveMotor.h"

#include <cmath>
#include <numbers>

namespace detail {

float WrapAngle(float radians) {
    constexpr float kPi = std::numbers::pi_v<float>;
    float a = std::remainder(radians, 2.0f * kPi);  // [-π, π]
    if (a <= -kPi) a += 2.0f * kPi;
    return a;
}

DriveMotorSetting SolveDriveMotor(const DriveAxisState& s) {
    DriveMotorSetting out;
    if (s.spring <= 0.0f && s.damper <= 0.0f) return out;
    if (s.maximumForce <= 0.0f || s.step <= 0.0f) return out;
    const float h = s.step;
    // Unusable inertia counts as zero; the spring and damper terms can still keep the denominator
    // positive.
    const float inertia = std::isfinite(s.inertia) && s.inertia > 0.0f ? s.inertia : 0.0f;
    const float error = WrapAngle(s.targetAngle - s.angle);
    const float denom = inertia + h * s.damper + h * h * s.spring;
    if (!(denom > 0.0f)) return out;
    // Inertia 1, step 0.1, spring 100, no damper, at rest with error 1 rad: 10 / 2 = 5 rad/s.
    const float v = (inertia * s.velocity + h * (s.spring * error + s.damper * s.targetVelocity)) / denom;
    if (!std::isfinite(v)) return out;
    out.enabled = true;
    out.targetVelocity = v;
    out.maxMotorForce = s.maximumForce;
    return out;
}

}  // namespace detail
