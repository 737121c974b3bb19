#pragma once
#include <string>

#include "engine/net/NetValue.h"

// One entry of a lobby room-list update.
struct RoomInfo {
    std::string Name;
    int PlayerCount = 0;
    int MaxPlayers = 0;
    NetMap CustomProperties;  // the keys listed for the lobby
    bool RemovedFromList = false;
};
