#pragma once

#include "core/EventArgs.h"

class ModCard;

// Payload of "DownloadMod", "LikeMod" and "DislikeMod".
struct ModCardEventArgs : EventArgs {
    ModCard* Card = nullptr;
};
