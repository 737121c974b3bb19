/*
 * Holds a push button's saved on state and its Index.
 */
#pragma once

#include <cstdint>

struct PushButtonSave {
    bool IsOn = false;
    int32_t Index = 0;
};
