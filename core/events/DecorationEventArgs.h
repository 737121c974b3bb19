#pragma once

#include <string>

#include "app/services/ItemType.h"
#include "core/EventArgs.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Payload of "DecorationCreated", "DecorationRemoved" (only the two GUIDs filled), "DecorationCreateFromNetwork".
struct DecorationEventArgs : EventArgs {
    std::string MultiblockGuid;
    std::string DecorationGuid;
    ::ItemType ItemType = ::ItemType::WoodBlock;
    Vector3 RelativePosition;  // in the item's frame
    Quaternion RelativeRotation;  // local
};
