#pragma once

#include "core/EventArgs.h"

// Payload of "OnMeshCombineSwitched".
struct MenuToggleEventArgs : EventArgs {
    bool Value = false;  // the new state
};
