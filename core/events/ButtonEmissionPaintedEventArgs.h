/*
 * Names the painted item by GUID text and carries the colour by value.
 */
#pragma once

#include <string>

#include "core/EventArgs.h"
#include "engine/math/Color.h"

// Payload of "ButtonEmissionPainted".
struct ButtonEmissionPaintedEventArgs : EventArgs {
    std::string MultiblockGuid;
    ::Color Color;
};
