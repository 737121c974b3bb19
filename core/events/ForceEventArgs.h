#pragma once

#include "core/EventArgs.h"
#include "engine/math/Vector3.h"

class Rigidbody;

// Payload of "HammerHitRigidbody". Components are valid for the one dispatch only.
struct ForceEventArgs : EventArgs {
    ::Rigidbody* Rigidbody = nullptr;
    Vector3 Force;
    Vector3 Point;
};
