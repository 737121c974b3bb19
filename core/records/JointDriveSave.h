#pragma once

// A joint drive value ("m_PositionSpring", "m_PositionDamper", "m_MaximumForce" in JSON).
struct JointDriveSave {
    float PositionSpring = 0;
    float PositionDamper = 0;
    float MaximumForce = 0;
};
