#pragma once

#include <string>

#include "app/services/ItemType.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// One decoration of a placed item as peers receive it; field names are the wire names.
struct DecorationData {
    ::ItemType ItemType = ::ItemType::SquareTile;
    std::string Guid;
    ::Color Color;
    Vector3 RelativePosition;  // in the item's frame
    Quaternion RelativeRotation;
};
