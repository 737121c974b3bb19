#pragma once

#include "core/EventArgs.h"
#include "app/services/ItemType.h"

// Payload of "LocalPlayerToolChanged".
struct ItemTypeArgs : EventArgs {
    ::ItemType ItemType = ::ItemType::WoodBlock;
};
