#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/EventArgs.h"

// Payload of "ControllerSettingsUpdate".
struct ControllerSetupArgs : EventArgs {
    std::string MultiblockGuid;               // GUID text of the controller's item
    std::vector<std::vector<int32_t>> Tasks;  // each bearing's 11 angles, in the controller's order
    bool IsLooped = false;
    float Speed = 0;
};
