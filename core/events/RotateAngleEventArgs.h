#pragma once

#include "core/EventArgs.h"

// Payload of "RotateAngle": the decoration preview's turn.
struct RotateAngleEventArgs : EventArgs {
    float Angle = 0;  // degrees
};
