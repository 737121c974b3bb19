#pragma once

#include "core/EventArgs.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Payload of "PotatoCreated".
struct PotatoCreatedEventArgs : EventArgs {
    Vector3 Position;  // muzzle position
    Quaternion Rotation;  // muzzle rotation
    Vector3 Velocity;  // launch velocity
};
