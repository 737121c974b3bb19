#pragma once

#include <cstdint>
#include <string_view>

// The session states; the values travel nowhere but stay fixed (logs, tests).
enum class OnlinePlayState : uint8_t {
    NotConnected = 0,
    ConnectingToMaster = 1,
    ConnectingToLobby = 2,
    ConnectedToLobby = 3,
    JoiningRoom = 4,
    UploadingSave = 5,
    CreatingRoom = 6,
    JoinedRoom = 7,
    CreatedRoom = 8,
    DownloadingMap = 9,
    SaveLoaded = 10,
    GameStarted = 11,
    OpeningMap = 12,
};

inline constexpr int kOnlinePlayStateCount = 13;

std::string_view OnlinePlayStateName(OnlinePlayState state);
