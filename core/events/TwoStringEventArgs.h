#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "ConnectionsConnected", "ConnectionsDisconnected" and their "FromNetwork" forms.
struct TwoStringEventArgs : EventArgs {
    std::string First;  // GUID text of the first connection point
    std::string Second;  // GUID text of the second
};
