#pragma once

#include "app/services/ItemType.h"
#include "core/EventArgs.h"

// Payload of "LocalPlayerToolChanged".
struct ItemTypeArgs : EventArgs {
    ::ItemType ItemType = ::ItemType::WoodBlock;
};
