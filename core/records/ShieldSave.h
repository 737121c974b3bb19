/*
 * Holds a shield's saved size as a whole number, initially zero.
 */
#pragma once

#include <cstdint>

struct ShieldSave {
    int32_t Size = 0;
};
