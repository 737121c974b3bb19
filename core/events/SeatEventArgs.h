#pragma once

#include <cstdint>

#include "core/EventArgs.h"
#include "core/util/Guid.h"

// Payload of "EnterSeat".
struct SeatEventArgs : EventArgs {
    Guid SeatGuid;  // the seat item
    int32_t ActorNumber = 0;
};
