#pragma once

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

// JoinedRoom: a joining player's room panel until the master starts the download.
class JoinedRoomState final : public ListeningState {
public:
    void Enter(const EventArgs&) override;
};
