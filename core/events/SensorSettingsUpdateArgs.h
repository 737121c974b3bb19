#pragma once

#include <cstdint>
#include <string>

#include "core/EventArgs.h"

// Payload of "SensorSettingsUpdate".
struct SensorSettingsUpdateArgs : EventArgs {
    int32_t RayLength = 0;  // in half units
    bool SwitchMode = false;
    std::string MultiblockGuid;  // GUID text of the sensor's item
};
