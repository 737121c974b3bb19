#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "OnLuaConsoleMessage".
struct LuaConsoleMessageArgs : EventArgs {
    std::string Message;
};
