#pragma once

#include <any>

#include "core/EventArgs.h"

// Payload of "RpcTeleportReceived".
struct ObjectEventArgs : EventArgs {
    std::any Data;  // a received payload
};
