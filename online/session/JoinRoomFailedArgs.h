#pragma once

#include <cstdint>
#include <string>

#include "core/EventArgs.h"

// "OnlinePlayJoinRoomFailed": the server's refusal (a RoomError value) and its text.
struct JoinRoomFailedArgs : EventArgs {
    int16_t Code = 0;
    std::string Message;
};
