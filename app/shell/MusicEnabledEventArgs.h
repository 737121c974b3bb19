#pragma once

#include "core/EventArgs.h"

// Payload of "MusicEnable".
struct MusicEnabledEventArgs : EventArgs {
    bool Enabled = false;
};
