#pragma once

#include "core/EventArgs.h"

class Component;

// Payload of "LookingAtEngine". Components are valid for the one dispatch only.
struct EngineEventArgs : EventArgs {
    bool IsLooking = false;
    Component* Engine = nullptr;  // the engine device looked at, or none
};
