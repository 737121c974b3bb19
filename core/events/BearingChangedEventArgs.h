#pragma once

#include <cstdint>
#include <string>

#include "core/EventArgs.h"
#include "core/BlockSide.h"

// Payload of "BearingToggled".
struct BearingChangedEventArgs : EventArgs {
    std::string MultiblockGuid;
    int32_t Index = 0;  // of the Block in the item
    BlockSide Side = BlockSide::Up;
    int32_t Multiplier = 1;  // the new multiplier of that side
};
