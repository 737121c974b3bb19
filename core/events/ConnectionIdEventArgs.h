#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "UnregisterConnection".
struct ConnectionIdEventArgs : EventArgs {
    std::string ConnectionGuid;  // GUID text
};
