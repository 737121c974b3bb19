#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "SuspensionSettingsUpdate".
struct SuspensionSettingsEventArgs : EventArgs {
    std::string MultiblockGuid;
    float Stiffness = 0;  // the popup slider value
};
