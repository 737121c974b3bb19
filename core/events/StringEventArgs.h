#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "NewErrorMessage" (a text for the player).
struct StringEventArgs : EventArgs {
    std::string Text;
};
