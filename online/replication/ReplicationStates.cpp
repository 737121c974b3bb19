/*
 * Takes a player from the lobby through the room into a loaded map, each state listening for the
 * events that lead to the next. Joining a room whose game already runs goes straight to the map:
 * the message queue is stopped, the state switches to OpeningMap, and the map loads. When it has
 * loaded, the ground gets the room's GUID and the queue runs again, and only then is the player
 * requested and the others told.
 */
#include "online/replication/ReplicationStates.h"

#include <ctime>

#include "core/Root.h"
#include "core/events/RootEventArgs.h"
#include "core/util/Guid.h"
#include "engine/net/RealtimeClient.h"
#include "engine/platform/Debug.h"
#include "mods/RootsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlinePlayNavigation.h"
#include "online/session/RoomProperties.h"
#include "saves/SaveManager.h"
#include "saves/worlds/WorldId.h"

namespace {
RealtimeClient* Client() {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    return manager ? manager->Client() : nullptr;
}
void LeaveToLobby() {
    if (RealtimeClient* client = Client()) client->LeaveRoom();
    // The state entered here asks for the lobby in its Enter, so the room is left first.
    ListeningState::Switch(OnlinePlayState::ConnectingToLobby);
}

// The game runs already: straight to its map, nothing received applied before it has loaded.
void OpenRunningGame() {
    RealtimeClient* client = Client();
    if (!client) return;
    SaveManager& saves = SaveManager::Instance();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct instead of the static buffer that localtime shares
    // between calls.
    localtime_r(&now, &local);
    saves.SaveName = SaveManager::SlotNameForTime(local);
    const NetMap& props = client->RoomProperties();
    const std::string map = RoomProperties::Text(props, "mapname");
    std::string customId, customName;
    // For any other map both custom texts stay empty.
    if (map == WorldIdName(WorldId::CustomWorld)) {
        customId = RoomProperties::Text(props, "custommapid");
        customName = RoomProperties::Text(props, "custommapname");
    }
    // Stopped before the switch and the load, so received messages wait until the MapLoaded
    // handler turns the queue on again.
    client->SetMessageQueueRunning(false);
    // The switch comes before the load because OpeningMapState listens for MapLoaded from its
    // Enter on; a load that finished first would go unheard.
    ListeningState::Switch(OnlinePlayState::OpeningMap);
    // Only the map: the machines come from the master's checks.
    saves.LoadMapForSave(map, customId, customName, OnlinePlayManager::Instance(), false);
}
}  // namespace

void ConnectingState::Enter(const EventArgs&) {
    SwitchOn("OnlinePlayConnecgtedToLobby", OnlinePlayState::ConnectedToLobby);
    SwitchOn("OnlinePlayConnectedToMaster", OnlinePlayState::ConnectingToLobby);
    // Asked for only once both listeners are in place, so the answer cannot come before someone
    // waits for it.
    if (RealtimeClient* client = Client()) client->JoinLobby("onlineplaylobby");
}

void JoinedRoomState::Enter(const EventArgs&) {
    Debug::Log("joined Room");
    OnlinePlayNavigation::ActivatePanel("onlineplayRoomPanel");
    SwitchOn("OnlinePlayDownloadStartedReceived", OnlinePlayState::DownloadingMap);
    // A change of master ends the stay in this room: the player leaves it and returns to the
    // lobby.
    Listen("MasterClientSwitched", [](const EventArgs&) {
        Debug::Log("joinedroom masterswitched received");
        LeaveToLobby();
    });
    Listen("OnlinePlayExitClicked", [](const EventArgs&) {
        Debug::Log("joined room exit clicked");
        LeaveToLobby();
    });
    SwitchOn("LocalPlayerLeftRoom", OnlinePlayState::ConnectingToLobby);
    // A player who joins late has missed the start, so the room's properties are checked once on
    // entry. This comes last, after the listeners are set, because it may switch the state at
    // once.
    if (RealtimeClient* client = Client(); client && RoomProperties::Started(client->RoomProperties())) OpenRunningGame();
}

void OpeningMapState::AlignGroundGuid(const std::string& roomGround) {
    Root* ground = SaveManager::Instance().GroundRoot.get();
    if (!ground) return;
    // The room's text is parsed and then compared in its ToString form, so another spelling of the
    // same GUID does not count as a change.
    const std::optional<Guid> guid = Guid::Parse(roomGround);
    if (!guid) {
        Debug::LogWarning("the room's ground is no GUID (" + roomGround + "), the local one stays");
        return;
    }
    if (ground->GUID.ToString() == guid->ToString()) return;
    // The ground is removed while it still carries its old GUID, then renamed and registered
    // again, so the registry never holds it while its GUID changes.
    if (RootsManager* roots = RootsManager::Instance()) roots->RemoveRoot(*ground);
    ground->GUID = *guid;
    RootEventArgs reg;
    reg.Root = ground;
    EventBus::DispatchEvent("RegisterRoot", reg);
}

void OpeningMapState::Enter(const EventArgs&) {
    Listen("MapLoaded", [](const EventArgs&) {
        const Root* ground = SaveManager::Instance().GroundRoot.get();
        Debug::Log(std::string("ground root null?: ") + (ground ? "False" : "True"));
        Debug::Log("ground root GUID: " + (ground ? ground->GUID.ToString() : std::string()));
        RealtimeClient* client = Client();
        const std::string roomGround = client ? RoomProperties::Text(client->RoomProperties(), "ground") : std::string();
        Debug::Log("property ground: " + roomGround);
        // This has to precede the restart of the queue: messages that name the ground by the
        // room's GUID must find it under that GUID.
        AlignGroundGuid(roomGround);
        if (client) client->SetMessageQueueRunning(true);
        ListeningState::Switch(OnlinePlayState::GameStarted);
        Debug::Log("eventbus RequestCreatePlayerEvent");
        EventBus::DispatchEvent("RequestCreatePlayerEvent");
        if (OnlinePlayManager* manager = OnlinePlayManager::Instance())
            manager->Raise(OnlinePlayManager::PlayerJoinedAndReadyEvent, NetValue(NetArray{}), ReceiverGroup::Others);
    });
    Listen("OnlinePlayExitClicked", [](const EventArgs&) {
        Debug::Log("opening map exit clicked");
        // Leaving while the map loads drops the connection, unlike the exit in the room, which
        // goes back to the lobby.
        OnlinePlayNavigation::Disconnect();
        EventBus::DispatchEvent("CloseOnlineModsCanvas");
    });
}
