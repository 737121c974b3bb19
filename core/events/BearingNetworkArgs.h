#pragma once

#include <cstdint>
#include <string>

#include "core/BlockSide.h"
#include "core/EventArgs.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Payload of "BearingCreated" (all fields), "BearingDeleted" (MultiblockGuid, Side, BlockIndex) and
// their "...FromNetwork" forms.
struct BearingNetworkArgs : EventArgs {
    std::string MultiblockGuid;  // the item carrying the bearing
    BlockSide Side = BlockSide::Up;
    int32_t BlockIndex = 0;      // the carrying block's index in that item
    Vector3 Position;            // pose of the bearing object
    Quaternion Rotation;
    std::string ConnectionGuid;  // the bearing's connection point
};
