#pragma once

/// Angular drive of a joint axis: torque = positionSpring·(target angle − angle)
/// + positionDamper·(target velocity − velocity), capped at maximumForce (N·m).
struct JointDrive {
    float positionSpring = 0;   ///< N·m per radian
    float positionDamper = 0;   ///< N·m·s per radian
    float maximumForce = 3.402823e38f;

    bool operator==(const JointDrive&) const = default;
};
