#pragma once

#include <cstdint>
#include <string>

#include "core/EventArgs.h"

// Payload of "ThrusterSettingsUpdate".
struct ThrusterSettingsEventArgs : EventArgs {
    std::string MultiblockGuid;
    int32_t Power = 0;  // the thruster's maximum force, truncated
};
