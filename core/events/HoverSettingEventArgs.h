/*
 * Carries a hover level for one item, which is named by GUID text.
 */
#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "HoverSettingsUpdate".
struct HoverSettingEventArgs : EventArgs {
    std::string MultiblockGuid;
    float HoverLevel = 0;
};
