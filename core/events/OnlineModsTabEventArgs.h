#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "OnlineModsCanvasActivatePanel": the panel of the online canvas to show.
struct OnlineModsTabEventArgs : EventArgs {
    std::string PanelName;
};
