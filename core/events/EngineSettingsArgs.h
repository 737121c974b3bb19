#pragma once

#include <cstdint>
#include <string>

#include "core/EventArgs.h"

// Payload of "GasEngineSettingsUpdate".
struct EngineSettingsArgs : EventArgs {
    std::string MultiblockGuid;  // GUID text of the engine's item
    int32_t Speed = 0;           // the new MaxSpeed, truncated
};
