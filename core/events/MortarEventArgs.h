#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "MortarShootSend".
struct MortarEventArgs : EventArgs {
    std::string MultiblockGuid;  // the mortar item's GUID text
};
