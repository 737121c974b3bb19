#pragma once

#include "core/EventArgs.h"

class Rigidbody;

// Payload of "StopRigidbody". Components are valid for the one dispatch only.
struct RigidbodyEventArgs : EventArgs {
    ::Rigidbody* Rigidbody = nullptr;
};
