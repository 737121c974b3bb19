#pragma once

#include "core/EventArgs.h"
#include "engine/math/Vector3.h"

// Payload of "LiftHeight".
struct PositionEventArgs : EventArgs {
    Vector3 Position;  // the gravity tool's hold point
};
