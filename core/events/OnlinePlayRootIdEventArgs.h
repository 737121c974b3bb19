#pragma once

#include <cstdint>

#include "core/EventArgs.h"

class OnlinePlayRoot;

// Payload of "UnregisterOnlinePlayRoot".
struct OnlinePlayRootIdEventArgs : EventArgs {
    int32_t Id = 0;
    // The record going away: a newer one filed under the same id stays.
    const OnlinePlayRoot* Root = nullptr;
};
