#pragma once
#include <string>
#include <vector>

#include "engine/net/DisconnectCause.h"
#include "engine/net/LobbyStatistics.h"
#include "engine/net/NetEvent.h"
#include "engine/net/NetPlayer.h"
#include "engine/net/RoomInfo.h"

// Callbacks of RealtimeClient, all on the main thread inside Service, in arrival order.
class RealtimeListener {
public:
    virtual ~RealtimeListener() = default;
    // Also after leaving a room or a failed create or join: the client is back on the master.
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause) {}
    virtual void OnJoinedLobby() {}
    // The full list right after joining a lobby, then one entry per change.
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>&) {}
    virtual void OnLobbyStatisticsUpdate(const LobbyStatistics&) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(short, const std::string&) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(short, const std::string&) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const NetPlayer&) {}
    // The room's master is already the new one when the master itself left.
    virtual void OnPlayerLeftRoom(const NetPlayer&) {}
    virtual void OnMasterClientSwitched(const NetPlayer&) {}
    virtual void OnRoomPropertiesUpdate(const NetMap&) {}
    virtual void OnEvent(const NetEvent&) {}
};
