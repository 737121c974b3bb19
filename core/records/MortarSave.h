#pragma once

#include <cstdint>

struct MortarSave {
    int32_t Force = 0;  // shell speed, nearest integer
    int32_t Delay = 0;  // explosion delay, nearest integer
};
