#pragma once

#include "core/EventArgs.h"

class ModCard;

// Payload of "LikeMod", "DislikeMod", "DownloadMod". Components are valid for the one dispatch only.
struct ModCardEventArgs : EventArgs {
    ::ModCard* ModCard = nullptr;  // the mod list entry
};
