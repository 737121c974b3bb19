/*
 * Takes the player from the first connection through the lobby to an open room. Each Enter
 * registers listeners that ask for the next state when their event arrives, and leaving the state
 * drops them through the base class. A record raised in the lobby travels as the payload of the
 * state change to UploadingSave, and OnlinePlayCreateRoomState expects it, now with the save's
 * address, as its own Enter argument. The network client is looked up at each use instead of being
 * kept.
 */
#include "online/session/states/PreRoomStates.h"

#include "engine/net/RealtimeClient.h"
#include "engine/platform/Debug.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlinePlayNavigation.h"
#include "online/session/RoomProperties.h"

namespace {
// Null when there is no manager, so callers test the result before use.
RealtimeClient* Client() {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    return manager ? manager->Client() : nullptr;
}
}  // namespace

void ConnectingToMasterState::Enter(const EventArgs&) {
    OnlinePlayNavigation::ActivatePanel("onlineplayConnecting");
    SwitchOn("OnlinePlayConnectedToMaster", OnlinePlayState::ConnectingToLobby);
}

void OnlinePlayLobbyState::Enter(const EventArgs&) {
    OnlinePlayNavigation::ActivatePanel("onlineplayListOfRooms");
    Listen("OnlinePlayJoinRoom", [](const EventArgs& e) {
        const auto* room = e.As<RoomSelectedArgs>();
        if (!room) return;
        // The state first, so that a failure answered at once finds the joining state.
        const RoomSelectedArgs copy = *room;
        Switch(OnlinePlayState::JoiningRoom);
        if (RealtimeClient* client = Client()) client->JoinRoom(copy.RoomName, copy.Secret);
    });
    Listen("OnlinePlayCreateAndJoinRoom", [](const EventArgs& e) {
        const auto* record = e.As<CreateRoomEventArgs>();
        if (!record) return;
        const CreateRoomEventArgs copy = *record;
        Switch(OnlinePlayState::UploadingSave, &copy);
    });
    Listen("OnlinePlayExitClicked", [](const EventArgs&) {
        Debug::Log("connected to lobby exit clicked");
        OnlinePlayNavigation::Disconnect();
        EventBus::DispatchEvent("CloseOnlineModsCanvas");
    });
}

void OnlinePlayJoinRoomState::Enter(const EventArgs&) {
    SwitchOn("OnlinePlayJoinedRoom", OnlinePlayState::JoinedRoom);
    SwitchOn("OnlinePlayJoinRoomFailed", OnlinePlayState::ConnectingToLobby);
}

RoomOptions OnlinePlayCreateRoomState::Options(const CreateRoomEventArgs& record, const std::string& creator) {
    RoomOptions options;
    // The record's count is wider than the one byte used here, so it is capped first: 300 becomes
    // 255, where a bare cast would give 44.
    options.MaxPlayers = static_cast<uint8_t>(record.MaxPlayers > 255 ? 255 : record.MaxPlayers);
    options.CustomRoomProperties = RoomProperties::AtCreation(record, creator);
    options.CustomRoomPropertiesForLobby = RoomProperties::ListedKeys();
    options.PublishUserId = true;
    // The form fills in Password even when its toggle is off, so UsePassword decides whether a
    // secret is set.
    if (record.UsePassword) options.Secret = RoomProperties::Secret(record.Password);
    options.MasterOnlyEventCodes = OnlinePlayManager::MasterOnlyCodes();
    return options;
}

void OnlinePlayCreateRoomState::Enter(const EventArgs& args) {
    // The listeners are in place before the request goes out, so an answer that comes at once is
    // heard.
    SwitchOn("OnlinePlayJoinedRoom", OnlinePlayState::CreatedRoom);
    SwitchOn("OnlinePlayCreateRoomFailed", OnlinePlayState::ConnectedToLobby);
    const auto* record = args.As<CreateRoomEventArgs>();
    RealtimeClient* client = Client();
    // With no record or client no request can be sent and neither answer would come, so the state
    // asks for the lobby itself instead of waiting.
    if (!record || !client) {
        Debug::LogError("creating a room without its record");
        Switch(OnlinePlayState::ConnectedToLobby);
        return;
    }
    client->CreateRoom(record->Name, Options(*record, client->NickName), "onlineplaylobby");
}

void OnlineRoomPanelState::Enter(const EventArgs&) {
    Debug::Log("Created room");
    OnlinePlayNavigation::ActivatePanel("onlineplayRoomPanel");
    Listen("OnlinePlayGameStartClicked", [](const EventArgs&) {
        OnlinePlayManager* manager = OnlinePlayManager::Instance();
        if (!manager || !manager->Client()) return;
        manager->Client()->SetOpen(false);
        // The click does not change the state. The signal goes to all receivers, and the listener
        // below moves on when OnlinePlayDownloadStartedReceived arrives.
        manager->Raise(OnlinePlayManager::StartDownloadingEvent, NetValue(), ReceiverGroup::All);
    });
    SwitchOn("OnlinePlayDownloadStartedReceived", OnlinePlayState::DownloadingMap);
    Listen("OnlinePlayExitClicked", [](const EventArgs&) {
        Debug::Log("created room exit clicked");
        if (RealtimeClient* client = Client()) client->LeaveRoom();
        Switch(OnlinePlayState::ConnectingToLobby);
    });
}
