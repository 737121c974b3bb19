#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "UnregisterMultiblock" (raised by every item when destroyed).
struct MultiBlockEventArgs : EventArgs {
    std::string MultiblockGuid;  // GUID text of the item
};
