#pragma once

#include "core/EventArgs.h"
#include "engine/physics/RaycastHit.h"

// Payload of "RaycastHit" (sent during the tutorial). Valid for the one dispatch only.
struct RaycastEventArgs : EventArgs {
    RaycastHit Hit;
};
