/*
 * Holds one saved colour, which starts with all four channels zero.
 */
#pragma once

#include "engine/math/Color.h"

struct FlashLightsSave {
    ::Color Color{0, 0, 0, 0};
};
