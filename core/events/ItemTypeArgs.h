#pragma once

#include "core/EventArgs.h"
#include "core/ItemType.h"

// Payload of "LocalPlayerToolChanged".
struct ItemTypeArgs : EventArgs {
    ::ItemType ItemType = ::ItemType::WoodBlock;
};
