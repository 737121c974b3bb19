#pragma once

#include "core/EventArgs.h"

// Payload of "ShowDebugInfo", "ToggleHideButton".
struct FlagEventArgs : EventArgs {
    bool Value = false;
};
