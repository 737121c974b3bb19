#pragma once

#include <cstdint>
#include <string>

#include "core/EventArgs.h"

// Payload of "TimerSettingsUpdate".
struct TimerSettingsUpdateArgs : EventArgs {
    std::string MultiblockGuid;  // GUID text of the timer's item
    int32_t BufferSize = 0;
};
