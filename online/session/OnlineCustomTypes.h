#pragma once

// The record types that travel as event content, registered with the room client once per run.
class OnlineCustomTypes {
public:
    // Safe to call again: later calls change nothing. True when every type is registered.
    static bool RegisterOnce();
};
