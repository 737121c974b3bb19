#pragma once

#include "core/EventArgs.h"
#include "core/Point.h"

class Root;

// Payload of "OnDeleteFromMod". Components are valid for the one dispatch only.
struct ModBlockDeletedEventArgs : EventArgs {
    ::Root* Root = nullptr;
    ::Point Point;  // the cell to clear
};
