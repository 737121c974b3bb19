#pragma once

#include <cstdint>

#include "core/EventArgs.h"

// Payload of "CarControllerUpdate" and "CarControllerUpdateReceived": the four driving inputs. The
// sender leaves the actor 0; the online receiver fills in who sent it.
struct CarInputEventArgs : EventArgs {
    bool Up = false;
    bool Down = false;
    bool Left = false;
    bool Right = false;
    int32_t ActorNumber = 0;
};
