#pragma once

#include <cstdint>
#include <string>

#include "core/BlockSide.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// One bearing of a placed item as peers receive it; field names are the wire names.
struct BearingData {
    int32_t BlockIndex = 0;      // the carrying cell's Index in its item
    BlockSide Side = BlockSide::Up;
    int32_t Index = 0;           // the bearing's own number
    int32_t RotationWay = 1;     // the cell's speed multiplier of that side
    bool IsNeutral = true;
    bool IsControlledBySeat = false;
    bool IsControlledByEngine = false;
    bool IsControlledByController = false;
    Vector3 RelativePosition;    // local pose of the bearing assembly
    Quaternion RelativeRotation;
    std::string Guid;            // GUID text of the bearing's connection point
    ::Color Color;               // of the bearing's paintable
};
