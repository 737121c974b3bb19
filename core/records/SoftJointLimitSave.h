/*
 * Holds the limit and bounciness that JointSave keeps for linear motion.
 */
#pragma once

struct SoftJointLimitSave {
    float Limit = 0;
    float Bounciness = 0;
};
