#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "MortarSettingsUpdate".
struct MortarSettingsUpdateArgs : EventArgs {
    std::string MultiblockGuid;
    float Force = 0;  // BulletSpeed
    float Delay = 0;  // ExplosionDelay
};
