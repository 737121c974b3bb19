#pragma once

#include "core/EventArgs.h"

class DriverSeat;

// Payload of "LookingAtDriverSeat". Components are valid for the one dispatch only.
struct DriverSeatEventArgs : EventArgs {
    ::DriverSeat* DriverSeat = nullptr;  // or none
    bool IsShown = false;  // the enter button is shown
};
