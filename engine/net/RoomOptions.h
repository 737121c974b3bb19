#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/NetValue.h"

struct RoomOptions {
    std::uint8_t MaxPlayers = 0;  // 0: as many as the server allows
    NetMap CustomRoomProperties;
    std::vector<std::string> CustomRoomPropertiesForLobby;  // keys the lobby lists
    bool PublishUserId = false;
    // Checked by the server on join; kept there only as a salted slow hash, never listed.
    std::string Secret;
    std::vector<std::uint8_t> MasterOnlyEventCodes;  // dropped at the server from anyone but the master
};
