#pragma once

#include <cstdint>
#include <string>

// One room of the room list, as its row shows it.
struct RoomInfoRecord {
    std::string Name;
    std::string Creator = "?";
    int32_t MaxPlayers = 0;
    int32_t Players = 0;
    bool IsPrivate = false;
    std::string PasswordHash;
    std::string MapName;
    std::string CustomMapId;
    std::string CustomMapName;
    bool AllowMods = false;
};
