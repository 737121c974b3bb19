/*
 * Holds a switch's saved on state and its whole-number Index.
 */
#pragma once

#include <cstdint>

struct SwitchSave {
    bool IsOn = false;
    int32_t Index = 0;
};
