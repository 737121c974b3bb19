#pragma once

#include <cstdint>
#include <string>

#include "core/EventArgs.h"
#include "core/BlockSide.h"
#include "engine/math/Color.h"

// Payload of "BearingPainted".
struct PaintedEventArgs : EventArgs {
    int32_t BlockIndex = 0;  // index of the bearing's block in its item
    BlockSide Side = BlockSide::Up;
    std::string MultiblockGuid;  // GUID text of the item
    ::Color Color;
};
