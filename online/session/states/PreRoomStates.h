#pragma once

#include <optional>

#include "engine/net/RoomOptions.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/states/ListeningState.h"

// ConnectingToMaster: the connecting panel until the master answers.
class ConnectingToMasterState final : public ListeningState {
public:
    void Enter(const EventArgs&) override;
};

// ConnectedToLobby: the room list; a chosen room is joined, a create-game record uploads first.
class OnlinePlayLobbyState final : public ListeningState {
public:
    void Enter(const EventArgs&) override;
};

// JoiningRoom: waits for the join's answer.
class OnlinePlayJoinRoomState final : public ListeningState {
public:
    void Enter(const EventArgs&) override;
};

// CreatingRoom: creates the room of the record.
class OnlinePlayCreateRoomState final : public ListeningState {
public:
    void Enter(const EventArgs& args) override;
    // The options the record gives the room service.
    static RoomOptions Options(const CreateRoomEventArgs& record, const std::string& creator);
};

// CreatedRoom: the creator's room panel; start closes the room and signals the download.
class OnlineRoomPanelState final : public ListeningState {
public:
    void Enter(const EventArgs&) override;
};
