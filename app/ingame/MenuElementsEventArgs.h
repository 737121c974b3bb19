#pragma once

#include "core/EventArgs.h"

// Payload of "PhysicsSettingsChanged": the fixed step in seconds and the mass service's switch.
struct MenuElementsEventArgs : EventArgs {
    float FixedStep = 0.02f;
    bool RecalculateMass = true;
};
