/*
 * Holds the spring and damper that JointSave keeps beside its linear limit.
 */
#pragma once

struct SoftJointLimitSpringSave {
    float Spring = 0;
    float Damper = 0;
};
