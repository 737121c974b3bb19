#pragma once

#include "core/EventArgs.h"
#include "core/util/Guid.h"

// Payload of "ButtonValueSet", "SwitchValueSet", "SensorValueSet".
struct ValueSetEventArgs : EventArgs {
    bool IsOn = false;  // new state
    Guid MultiblockGuid;  // the item
};
