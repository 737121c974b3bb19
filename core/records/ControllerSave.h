/*
 * Holds a controller's saved state; each Bearings entry pairs a connection GUID with its tasks.
 */
#pragma once

#include <vector>

#include "core/records/BearingInfoSave.h"

struct ControllerSave {
    float Speed = 0;
    bool IsLooped = false;
    bool IsInputConnected = false;
    bool IsOn = false;
    float CurrentPosition = 0;
    std::vector<BearingInfoSave> Bearings;
};
