#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/DisconnectCause.h"
#include "engine/net/INetTransport.h"
#include "engine/net/IViewTraffic.h"
#include "engine/net/LobbyStatistics.h"
#include "engine/net/NetPlayer.h"
#include <msgpack/object_fwd_decl.hpp>

#include "engine/net/NetValue.h"
#include "engine/net/RaiseEventOptions.h"
#include "engine/net/RoomOptions.h"
#include "engine/net/SendMode.h"

class RealtimeListener;
namespace net_detail {
class FrameReader;
}

// The client of the room service, over one transport (the in-process hub or ENet). Call Service
// once a frame: it pumps the link and runs the listener's callbacks. Everything is main thread.
class RealtimeClient {
public:
    enum class State { Disconnected, Connecting, Master, Joining, InRoom, Leaving };

    explicit RealtimeClient(std::unique_ptr<INetTransport> transport);
    ~RealtimeClient();
    RealtimeClient(const RealtimeClient&) = delete;
    RealtimeClient& operator=(const RealtimeClient&) = delete;

    void SetListener(RealtimeListener* listener) { listener_ = listener; }
    void SetViewTraffic(IViewTraffic* views) { views_ = views; }

    // Settings read by Connect.
    std::string NickName = "";
    std::string UserId = "";
    std::string FixedRegion = "";  // empty: the best region
    int QuickResends = 0;          // accepted; ENet resends on its own
    // Bytes that may wait while delivery is paused; past it the client disconnects.
    std::size_t PausedQueueCap = 16u << 20;
    std::size_t MaxFrameBytes = 2u << 20;

    bool Connect(const std::string& address, const std::string& appVersion, const std::string& region = "");
    void Disconnect();
    bool IsConnected() const { return state_ != State::Disconnected; }
    bool IsConnectedAndReady() const;
    State state() const { return state_; }
    const std::string& CloudRegion() const { return region_; }
    const LobbyStatistics& Statistics() const { return stats_; }
    bool InLobby() const { return inLobby_; }

    bool JoinLobby(const std::string& name);
    bool CreateRoom(const std::string& name, const RoomOptions& options, const std::string& lobby = "");
    bool JoinRoom(const std::string& name, const std::string& secret = "");
    bool LeaveRoom();

    // Room state, valid while InRoom.
    bool InRoom() const { return state_ == State::InRoom; }
    // The server took this client out of its room (until the next connect).
    bool WasKicked() const { return kicked_; }
    const std::string& RoomName() const { return roomName_; }
    int MaxPlayers() const { return maxPlayers_; }
    bool IsOpen() const { return open_; }
    const NetMap& RoomProperties() const { return props_; }
    int LocalActor() const { return localActor_; }
    int MasterClientActor() const { return master_; }
    bool IsMasterClient() const { return InRoom() && master_ == localActor_; }
    std::vector<NetPlayer> PlayerList() const;  // by actor number
    const NetPlayer* Player(int actor) const;
    // Master only; applied here at once, pushed to the others (and to the lobby for listed keys).
    bool SetRoomProperties(const NetMap& changes);
    bool SetOpen(bool open);
    bool CloseConnection(int actor);

    bool RaiseEvent(std::uint8_t code, const NetValue& content, const RaiseEventOptions& options, SendMode mode);
    // The client library's own events (views); not seen by the listener.
    bool RaiseViewEvent(std::uint8_t code, const NetValue& content, const RaiseEventOptions& options, SendMode mode);

    // Paused: the link stays up and everything received waits, in order.
    void SetMessageQueueRunning(bool running) { running_ = running; }
    bool IsMessageQueueRunning() const { return running_; }
    std::size_t queuedBytes() const { return queuedBytes_; }

    void Service();

private:
    bool SendFrame(const std::vector<std::uint8_t>& frame, bool reliable);
    bool Raise(std::uint8_t space, std::uint8_t code, const NetValue& content, const RaiseEventOptions& options,
               SendMode mode);
    void Handle(const TransportEvent& e);
    void HandleFrame(const std::vector<std::uint8_t>& data);
    void Dispatch(const net_detail::FrameReader& f);
    void Lost(DisconnectCause cause);
    void ResetRoom();
    NetMap ReadProps(const msgpack::object& o) const;

    std::unique_ptr<INetTransport> transport_;
    RealtimeListener* listener_ = nullptr;
    IViewTraffic* views_ = nullptr;
    State state_ = State::Disconnected;
    std::string appVersion_, region_;
    bool welcomed_ = false, inLobby_ = false, running_ = true, kicked_ = false;
    LobbyStatistics stats_;
    std::string roomName_;
    int maxPlayers_ = 0, localActor_ = 0, master_ = 0;
    bool open_ = true;
    NetMap props_;
    std::map<int, NetPlayer> players_;
    std::deque<TransportEvent> queue_;
    std::size_t queuedBytes_ = 0;
    bool pendingDisconnect_ = false;
    DisconnectCause pendingCause_ = DisconnectCause::None;
};
