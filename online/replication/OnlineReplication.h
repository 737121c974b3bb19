#pragma once

// Registers this layer's states and event processors with the session and installs the session's
// hooks. Call once before the online play manager is made.
class OnlineReplication {
public:
    static void Register();
};
