#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/EventArgs.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetPlayer.h"
#include "engine/net/RoomInfo.h"
#include "online/session/OnlinePlayState.h"

// The bus records of the session (small and used together, so kept in one place).

struct OnlinePlayStateEventArgs : EventArgs {
    OnlinePlayState State = OnlinePlayState::NotConnected;
    const EventArgs* Inner = nullptr;  // the next state's Enter record; lives through the dispatch
};

struct RoomListArgs : EventArgs {
    std::vector<RoomInfo> Rooms;
};

struct PlayerEventArgs : EventArgs {
    NetPlayer Player;
    bool LocalIsMaster = false;
};

struct OnlinePlayStringArgs : EventArgs {
    std::string Text;
};

struct RoomSelectedArgs : EventArgs {
    std::string RoomName;
    std::string Secret;  // what the password prompt computed; empty for an open room
};

struct TwoIntEventArgs : EventArgs {
    int32_t GroupId = 0;
    int32_t Actor = 0;
};

struct SaveLoadedEventArgs : EventArgs {
    int32_t Actor = 0;
};

struct PlayerReadyEventArgs : EventArgs {
    int32_t Actor = 0;
};

struct CreateRoomEventArgs : EventArgs {
    std::string Name;
    uint32_t MaxPlayers = 0;
    bool UsePassword = false;
    std::string Password;
    std::string SavePath;
    std::string MapName;
    std::string CustomMapId;
    std::string CustomMapName;
    bool AllowMods = false;
    std::string SaveUrl;
};

struct ChatMessageArgs : EventArgs {
    std::string Nickname;
    std::string Message;
};

// "HammerSendHit": a hit on a body the master simulates, for the master to apply.
struct HammerSendHitArgs : EventArgs {
    int32_t RootId = 0;
    Vector3 Force;
    Vector3 Point;
};

class OnlinePlayRoot;
// "RegisterOnlinePlayRoot": an online Root to file under its id.
struct OnlinePlayRootArgs : EventArgs {
    OnlinePlayRoot* Root = nullptr;
};
