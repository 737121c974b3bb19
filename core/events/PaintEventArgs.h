#pragma once

#include <string>

#include "core/EventArgs.h"
#include "engine/math/Color.h"

// Payload of "FlashLightsPainted": a lamp item took a colour.
struct PaintEventArgs : EventArgs {
    std::string MultiblockGuid;
    ::Color Color;
};
