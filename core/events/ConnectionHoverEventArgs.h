#pragma once

#include "core/EventArgs.h"

class Connection;

// Payload of "ConnectionHover". Components are valid for the one dispatch only.
struct ConnectionHoverEventArgs : EventArgs {
    bool IsHovered = false;
    ::Connection* Connection = nullptr;
};
