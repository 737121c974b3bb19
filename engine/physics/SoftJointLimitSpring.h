#pragma once

/// Makes a limit soft: past the limit a spring (N/m or N·m/rad) with a damper pulls back instead of a
/// hard stop. Spring 0 means a hard limit.
struct SoftJointLimitSpring {
    float spring = 0;
    float damper = 0;

    bool operator==(const SoftJointLimitSpring&) const = default;
};
