#pragma once

#include <cstdint>

#include "engine/net/NetValue.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class OnlinePlayRoot;

// The motion stream of one online Root (the least the session needs: its batched state and the
// buffer clear).
class OnlinePlayMotionSync : public Behaviour {
public:
    Ref<OnlinePlayRoot> Root;
    bool Disable = false;  // held still (a joint being restored)

    // The Root's state now: position, rotation, velocity, angular velocity (little-endian floats).
    NetBytes State() const;
    // Appends [state bytes, Root id].
    void SendState(NetArray& list) const;
    // Raises code 4 for the Root.
    void ClearBuffer() const;
};
