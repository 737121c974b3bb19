#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "SignUpdate". Colours as "#RRGGBB" (upper case, no alpha).
struct SignUpdateArgs : EventArgs {
    std::string MultiblockGuid;
    std::string Text;
    std::string TextColor;
    std::string BackgroundColor;
};
