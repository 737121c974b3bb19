#pragma once

#include <string>

#include "online/session/states/ListeningState.h"

// NotConnected: nothing to do.
class IdleOnlineState final : public ListeningState {
public:
    void Enter(const EventArgs&) override {}
};

// ConnectingToLobby: joins the lobby; entered again when the master connection comes back.
class ConnectingState final : public ListeningState {
public:
    void Enter(const EventArgs&) override;
};

// JoinedRoom: a joining player's room panel until the master starts the download; a room whose
// game already runs opens its map at once, with received events held back until it has loaded.
class JoinedRoomState final : public ListeningState {
public:
    void Enter(const EventArgs&) override;
};

// OpeningMap: the late joiner's map loads; once it has, the ground Root takes the room's ground
// GUID, held events flow again, the game starts and the player announces itself.
class OpeningMapState final : public ListeningState {
public:
    void Enter(const EventArgs&) override;
    // Gives the local ground Root the room's "ground" GUID (a text that is no GUID keeps ours).
    static void AlignGroundGuid(const std::string& roomGround);
};
