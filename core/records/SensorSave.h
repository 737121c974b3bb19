/*
 * Holds a sensor's saved mode, whole-number ray length and on state.
 */
#pragma once

#include <cstdint>

struct SensorSave {
    bool SwitchMode = false;
    int32_t RayLength = 0;
    bool IsOn = false;
};
