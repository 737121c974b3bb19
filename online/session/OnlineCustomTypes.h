#pragma once

#include <cstdint>

// The record types that travel as event content, registered with the room client once per run.
class OnlineCustomTypes {
public:
    // The code a Root summary of the check travels under ('R').
    static constexpr uint8_t kRootSummary = 82;
    // Safe to call again: later calls change nothing. True when every type is registered.
    static bool RegisterOnce();
};
