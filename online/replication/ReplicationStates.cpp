#include "online/replication/ReplicationStates.h"

#include "engine/net/RealtimeClient.h"
#include "engine/platform/Debug.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlinePlayNavigation.h"

namespace {
RealtimeClient* Client() {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    return manager ? manager->Client() : nullptr;
}
void LeaveToLobby() {
    if (RealtimeClient* client = Client()) client->LeaveRoom();
    ListeningState::Switch(OnlinePlayState::ConnectingToLobby);
}
}  // namespace

void ConnectingState::Enter(const EventArgs&) {
    SwitchOn("OnlinePlayConnecgtedToLobby", OnlinePlayState::ConnectedToLobby);
    SwitchOn("OnlinePlayConnectedToMaster", OnlinePlayState::ConnectingToLobby);
    if (RealtimeClient* client = Client()) client->JoinLobby("onlineplaylobby");
}

void JoinedRoomState::Enter(const EventArgs&) {
    Debug::Log("joined Room");
    OnlinePlayNavigation::ActivatePanel("onlineplayRoomPanel");
    SwitchOn("OnlinePlayDownloadStartedReceived", OnlinePlayState::DownloadingMap);
    Listen("MasterClientSwitched", [](const EventArgs&) { LeaveToLobby(); });
    Listen("OnlinePlayExitClicked", [](const EventArgs&) { LeaveToLobby(); });
    SwitchOn("LocalPlayerLeftRoom", OnlinePlayState::ConnectingToLobby);
}
