#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "OnlineModsCanvasActivatePanel": the panel to show.
struct OnlineModsTabEventArgs : EventArgs {
    std::string Name;
};
