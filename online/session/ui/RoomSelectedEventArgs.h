#pragma once

#include <string>

#include "core/EventArgs.h"

// "OnlinePlayRoomItemSelected": a row of the room list was clicked.
struct RoomSelectedEventArgs : EventArgs {
    std::string RoomName;
};
