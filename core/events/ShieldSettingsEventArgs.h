/*
 * Carries a whole-number shield size for one item, named by GUID text.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/EventArgs.h"

// Payload of "ShieldSettingsUpdate".
struct ShieldSettingsEventArgs : EventArgs {
    std::string MultiblockGuid;
    int32_t Size = 0;
};
