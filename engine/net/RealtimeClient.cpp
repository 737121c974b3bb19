/*
 * Turns calls into request frames for the relay server, and the server's frames into room state
 * and listener callbacks. Requests are packed by Build and leave through SendFrame; answers enter
 * through Service and pass Handle and HandleFrame to Dispatch, which updates the fields before it
 * calls the listener. state_ gates it all: Connect leads to Connecting, Welcome to Master, a room
 * request to Joining and JoinedRoom to InRoom. Service must be called regularly, since frames are
 * read and disconnects reported only there. View events go to the registered view traffic instead
 * of the listener.
 */
#include "engine/net/RealtimeClient.h"

#include <algorithm>
#include <optional>

#include "engine/net/NetCodec.h"
#include "engine/net/RealtimeListener.h"
#include "engine/net/RelayLimits.h"
#include "engine/net/detail/Msgpack.h"
#include "engine/net/detail/Protocol.h"
#include "engine/platform/Debug.h"

using namespace net_detail;

namespace {

template <class Fn> std::vector<std::uint8_t> Build(Fn&& fill) {
    msgpack::sbuffer buffer;
    Packer pk(buffer);
    fill(pk);
    return std::vector<std::uint8_t>(buffer.data(), buffer.data() + buffer.size());
}

// The array header comes first, so elements must match what the caller packs afterwards. It counts
// the op itself: JoinLobby with one name passes 2.
void PackOp(Packer& pk, Op op, std::uint32_t elements) {
    pk.pack_array(elements);
    pk.pack_uint8(static_cast<std::uint8_t>(op));
}

// Each value is encoded separately and packed as a bin, the shape ReadProps expects on the way
// back.
void PackProps(Packer& pk, const NetMap& props) {
    pk.pack_map(static_cast<std::uint32_t>(props.size()));
    for (const auto& [k, v] : props) {
        pk.pack(k);
        const NetBytes bytes = NetCodec::Encode(v);
        PackBin(pk, bytes.data(), bytes.size());
    }
}

}  // namespace

RealtimeClient::RealtimeClient(std::unique_ptr<INetTransport> transport) : transport_(std::move(transport)) {}

// Closes the transport only; neither the listener nor the view traffic is told.
RealtimeClient::~RealtimeClient() {
    if (state_ != State::Disconnected) transport_->Disconnect();
}

// welcomed_ stays true while joining, in a room and leaving, so this means that the server has
// answered the hello, not that a room request would be accepted now.
bool RealtimeClient::IsConnectedAndReady() const {
    return welcomed_ && state_ != State::Disconnected && state_ != State::Connecting;
}

bool RealtimeClient::Connect(const std::string& address, const std::string& appVersion, const std::string& region) {
    if (state_ != State::Disconnected) return false;
    if (!region.empty()) FixedRegion = region;
    appVersion_ = appVersion;
    // The server refuses longer names; cut at a character boundary instead of being dropped.
    for (auto* text : {&NickName, &UserId}) {
        const std::size_t cap = text == &NickName ? RelayLimits{}.maxNicknameLength : RelayLimits{}.maxUserIdLength;
        if (text->size() <= cap) continue;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so that no character is split. With
        // a cap of 4, "abcé" has 5 bytes and byte 4 is a continuation, so cut moves to 3 and "abc"
        // remains.
        std::size_t cut = cap;
        while (cut > 0 && (static_cast<unsigned char>((*text)[cut]) & 0xc0) == 0x80) --cut;
        text->resize(cut);
    }
    welcomed_ = inLobby_ = kicked_ = false;
    pendingDisconnect_ = false;
    region_.clear();
    if (!transport_->Connect(address)) {
        // A failed start is reported twice: by the false returned here and by OnDisconnected at
        // the next Service. state_ is still Disconnected, so Connect can be called again.
        pendingDisconnect_ = true;
        pendingCause_ = DisconnectCause::ExceptionOnConnect;
        return false;
    }
    state_ = State::Connecting;
    return true;
}

// Only records the cause; OnDisconnected follows from the next Service, so the listener isn't
// called from inside the caller's own call. A second call does nothing.
void RealtimeClient::Disconnect() {
    if (state_ == State::Disconnected) return;
    transport_->Disconnect();
    // A kicked player's own disconnect reports the kick, not a choice of its own.
    pendingCause_ = kicked_ ? DisconnectCause::Kicked : DisconnectCause::DisconnectByClientLogic;
    pendingDisconnect_ = true;
    state_ = State::Disconnected;
    welcomed_ = inLobby_ = false;
    queue_.clear();
    queuedBytes_ = 0;
    ResetRoom();
    // The room data is already cleared here, so callbacks run by the views see a client that has
    // left.
    if (views_) views_->OnLocalLeft();
}

// Leaves state_ alone; each caller sets the state that fits.
void RealtimeClient::ResetRoom() {
    roomName_.clear();
    maxPlayers_ = localActor_ = master_ = 0;
    open_ = true;
    props_.clear();
    players_.clear();
}

// False means the frame never reached the transport. True means only that it was handed over, not
// that it arrived.
bool RealtimeClient::SendFrame(const std::vector<std::uint8_t>& frame, bool reliable) {
    if (frame.size() > MaxFrameBytes) {
        Debug::LogError("RealtimeClient: frame of " + std::to_string(frame.size()) + " bytes is over the cap, not sent");
        return false;
    }
    transport_->Send(frame, reliable);
    return true;
}

bool RealtimeClient::JoinLobby(const std::string& name) {
    if (state_ != State::Master) return false;
    return SendFrame(Build([&](Packer& pk) {
                         PackOp(pk, Op::JoinLobby, 2);
                         pk.pack(name);
                     }),
                     true);
}

bool RealtimeClient::CreateRoom(const std::string& name, const RoomOptions& o, const std::string& lobby) {
    if (state_ != State::Master) return false;
    const bool sent = SendFrame(Build([&](Packer& pk) {
                                    // Nine counts the op and eight arguments; the event codes form
                                    // one nested array and count once.
                                    PackOp(pk, Op::CreateRoom, 9);
                                    pk.pack(name), pk.pack(lobby), pk.pack_uint8(o.MaxPlayers);
                                    PackProps(pk, o.CustomRoomProperties);
                                    pk.pack(o.CustomRoomPropertiesForLobby);
                                    pk.pack(o.PublishUserId);
                                    pk.pack(o.Secret);
                                    pk.pack_array(static_cast<std::uint32_t>(o.MasterOnlyEventCodes.size()));
                                    for (std::uint8_t c : o.MasterOnlyEventCodes) pk.pack_uint8(c);
                                }),
                                true);
    // Joining blocks a second room request until the answer comes. An oversized frame leaves the
    // state at Master, so the caller can try again.
    if (sent) state_ = State::Joining;
    return sent;
}

bool RealtimeClient::JoinRoom(const std::string& name, const std::string& secret) {
    if (state_ != State::Master) return false;
    const bool sent = SendFrame(Build([&](Packer& pk) {
                                    PackOp(pk, Op::JoinRoom, 3);
                                    pk.pack(name), pk.pack(secret);
                                }),
                                true);
    if (sent) state_ = State::Joining;
    return sent;
}

bool RealtimeClient::LeaveRoom() {
    if (state_ != State::InRoom) return false;
    // The room data stays until LeftRoom arrives, and Dispatch keeps applying room frames in the
    // meantime.
    state_ = State::Leaving;
    return SendFrame(Build([](Packer& pk) { PackOp(pk, Op::LeaveRoom, 1); }), true);
}

std::vector<NetPlayer> RealtimeClient::PlayerList() const {
    std::vector<NetPlayer> list;
    for (const auto& [a, p] : players_) list.push_back(p);
    return list;
}

// The pointer leads into players_ and ends when that player leaves or the room is reset, so don't
// keep it across a Service call. PlayerList returns copies, which have no such limit.
const NetPlayer* RealtimeClient::Player(int actor) const {
    auto it = players_.find(actor);
    return it == players_.end() ? nullptr : &it->second;
}

bool RealtimeClient::SetRoomProperties(const NetMap& changes) {
    if (!IsMasterClient() || changes.empty()) return false;
    if (!SendFrame(Build([&](Packer& pk) {
                       PackOp(pk, Op::SetProperties, 2);
                       PackProps(pk, changes);
                   }),
                   true))
        return false;
    // The master sees its own change at once, without waiting for the server. Keys not named in
    // changes keep their values, and the listener is called only when a Properties frame arrives.
    for (const auto& [k, v] : changes) props_.insert_or_assign(k, v);
    return true;
}

bool RealtimeClient::SetOpen(bool open) {
    if (!IsMasterClient()) return false;
    open_ = open;
    return SendFrame(Build([&](Packer& pk) {
                         PackOp(pk, Op::SetOpen, 2);
                         pk.pack(open);
                     }),
                     true);
}

bool RealtimeClient::CloseConnection(int actor) {
    if (!InRoom()) return false;
    // The server checks the master right itself; asking from another player is refused there.
    return SendFrame(Build([&](Packer& pk) {
                         PackOp(pk, Op::CloseConnection, 2);
                         pk.pack(actor);
                     }),
                     true);
}

bool RealtimeClient::RaiseEvent(std::uint8_t code, const NetValue& content, const RaiseEventOptions& options,
                                SendMode mode) {
    return Raise(std::uint8_t(EventSpace::Game), code, content, options, mode);
}

bool RealtimeClient::RaiseViewEvent(std::uint8_t code, const NetValue& content, const RaiseEventOptions& options,
                                    SendMode mode) {
    return Raise(std::uint8_t(EventSpace::Views), code, content, options, mode);
}

// The space keeps game and view codes apart, so the game may use code 1 without its events
// reaching OnViewEvent.
bool RealtimeClient::Raise(std::uint8_t space, std::uint8_t code, const NetValue& content,
                           const RaiseEventOptions& options, SendMode mode) {
    if (!InRoom()) return false;
    // Encoded apart from the frame and packed as one bin, so a receiver can reject bad content and
    // still read the frame around it.
    const NetBytes bytes = NetCodec::Encode(content);
    return SendFrame(Build([&](Packer& pk) {
                         PackOp(pk, Op::RaiseEvent, 6);
                         pk.pack_uint8(space), pk.pack_uint8(code);
                         pk.pack_uint8(static_cast<std::uint8_t>(options.Receivers));
                         pk.pack(options.TargetActors);
                         PackBin(pk, bytes.data(), bytes.size());
                     }),
                     mode == SendMode::Reliable);
}

void RealtimeClient::Service() {
    if (pendingDisconnect_) {
        // Cleared before the callback, because the listener may call Connect there and a failed
        // start sets the flag again.
        pendingDisconnect_ = false;
        if (listener_) listener_->OnDisconnected(pendingCause_);
    }
    if (state_ == State::Disconnected) return;
    std::vector<TransportEvent> events;
    transport_->Poll(events);
    for (auto& e : events) {
        // A callback run by Handle may have disconnected; the remaining events are then dropped.
        if (state_ == State::Disconnected) return;
        // Acts at once even while delivery is paused: it overtakes the waiting frames, which Lost
        // discards.
        if (e.kind == TransportEvent::Kind::Disconnected) {
            Lost(e.cause);
            return;
        }
        // Direct handling needs an empty queue, or a new frame would overtake older ones that
        // still wait.
        if (running_ && queue_.empty()) {
            Handle(e);
            continue;
        }
        // Counted before the move, which may leave e.data empty.
        queuedBytes_ += e.data.size();
        queue_.push_back(std::move(e));
        // Bounds the memory a long pause can take. The sum covers payload bytes, not the number of
        // frames.
        if (queuedBytes_ > PausedQueueCap) {
            Debug::LogWarning("RealtimeClient: paused queue is over its byte cap; disconnecting");
            transport_->Disconnect();
            Lost(DisconnectCause::IncomingQueueFull);
            return;
        }
    }
    // A callback may pause delivery again; what is left keeps waiting, in order.
    while (running_ && !queue_.empty() && state_ != State::Disconnected) {
        // Taken out and subtracted before handling, because a callback may call Disconnect, which
        // clears the queue and zeroes the count. A reference into the queue would dangle.
        TransportEvent e = std::move(queue_.front());
        queue_.pop_front();
        queuedBytes_ -= e.data.size();
        Handle(e);
    }
}

// Unlike Disconnect this reports at once, since it runs inside Service. It doesn't close the
// transport, so callers whose connection is still open do that first. The listener comes last and
// sees a fully reset client. An earlier kick replaces only the two plain disconnect causes;
// InvalidFrame, for example, stays as it is.
void RealtimeClient::Lost(DisconnectCause cause) {
    if (kicked_ && (cause == DisconnectCause::DisconnectByClientLogic || cause == DisconnectCause::DisconnectByServerLogic))
        cause = DisconnectCause::Kicked;
    state_ = State::Disconnected;
    welcomed_ = inLobby_ = false;
    queue_.clear();
    queuedBytes_ = 0;
    ResetRoom();
    if (views_) views_->OnLocalLeft();
    if (listener_) listener_->OnDisconnected(cause);
}

void RealtimeClient::Handle(const TransportEvent& e) {
    // The hello answers the transport's connect, and state_ stays Connecting until Welcome
    // arrives. While delivery is paused this event waits in the queue too, and the hello with it.
    if (e.kind == TransportEvent::Kind::Connected) {
        SendFrame(Build([&](Packer& pk) {
                      PackOp(pk, Op::Hello, 4);
                      pk.pack(appVersion_), pk.pack(NickName), pk.pack(UserId);
                  }),
                  true);
        return;
    }
    HandleFrame(e.data);
}

void RealtimeClient::HandleFrame(const std::vector<std::uint8_t>& data) {
    // Frames are read into one zone a thread, kept between frames, so a frame allocates nothing once
    // the zone has grown. A callback that services a client again reads into a zone of its own.
    thread_local msgpack::zone kept;
    // Counts for the whole thread, not for one client: if a listener services a second client, the
    // inner frame finds depth 1 and leaves alone the zone whose objects the outer frame is still
    // reading.
    thread_local int depth = 0;
    std::optional<msgpack::zone> nested;
    if (depth > 0) nested.emplace();
    msgpack::zone& zone = nested ? *nested : kept;
    // The destructor lowers depth on exceptions too, so a bad frame doesn't make later ones look
    // nested.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } inFrame(depth);
    try {
        msgpack::object object;
        if (!UnpackOneIn(zone, data.data(), data.size(), object, MaxFrameBytes + 4096)) throw FrameError("malformed frame");
        Dispatch(FrameReader(object));
    } catch (const FrameError& err) {
        // Dispatch may throw with the room fields half filled, for example in JoinedRoom. Ending
        // the connection through Lost resets them, so no partial room survives.
        Debug::LogError(std::string("RealtimeClient: bad frame from the server: ") + err.what());
        transport_->Disconnect();
        Lost(DisconnectCause::InvalidFrame);
    }
}

// The map is complete before the caller uses it, so one bad value throws before any of the changes
// is merged. If a key appears twice, the last value wins.
NetMap RealtimeClient::ReadProps(const msgpack::object& o) const {
    if (o.type != msgpack::type::MAP) throw FrameError("properties are not a map");
    NetMap props;
    for (std::uint32_t i = 0; i < o.via.map.size; ++i) {
        const auto& kv = o.via.map.ptr[i];
        if (kv.val.type != msgpack::type::BIN) throw FrameError("property is not bin");
        std::string why;
        auto value = NetCodec::Decode(reinterpret_cast<const std::uint8_t*>(kv.val.via.bin.ptr), kv.val.via.bin.size, &why);
        if (!value) throw FrameError("property value: " + why);
        props.insert_or_assign(FrameReader::StrOf(kv.key, 4096), std::move(*value));
    }
    return props;
}

void RealtimeClient::Dispatch(const FrameReader& f) {
    // Leaving counts as in the room, because room frames can still arrive before the server
    // answers. Outside a room such frames are ignored.
    const bool inRoom = state_ == State::InRoom || state_ == State::Leaving;
    switch (f.op()) {
    case Op::Welcome:
        region_ = f.Str(1, 256);
        welcomed_ = true;
        state_ = State::Master;
        if (listener_) listener_->OnConnectedToMaster();
        return;
    case Op::Stats:
        stats_ = LobbyStatistics{int(f.Int(1, 0, INT32_MAX)), int(f.Int(2, 0, INT32_MAX)), int(f.Int(3, 0, INT32_MAX))};
        if (listener_) listener_->OnLobbyStatisticsUpdate(stats_);
        return;
    case Op::JoinedLobby:
        inLobby_ = true;
        if (listener_) listener_->OnJoinedLobby();
        return;
    case Op::RoomList: {
        const auto& entries = f.Array(1, 1u << 20);
        std::vector<RoomInfo> rooms;
        for (std::uint32_t i = 0; i < entries.size; ++i) {
            // A nested entry has no op, so its fields start at 0, while the arguments of the frame
            // itself start at 1.
            const FrameReader e(entries.ptr[i]);
            e.Expect(5);
            RoomInfo info;
            info.Name = FrameReader::StrOf(e.At(0), 4096);
            info.PlayerCount = int(e.Int(1, 0, INT32_MAX));
            info.MaxPlayers = int(e.Int(2, 0, INT32_MAX));
            info.CustomProperties = ReadProps(e.At(3));
            info.RemovedFromList = e.Bool(4);
            rooms.push_back(std::move(info));
        }
        if (listener_) listener_->OnRoomListUpdate(rooms);
        return;
    }
    case Op::CreatedRoom:
        if (listener_) listener_->OnCreatedRoom();
        return;
    case Op::CreateFailed:
    case Op::JoinFailed: {
        const short code = static_cast<short>(f.Int(1, INT16_MIN, INT16_MAX));
        const std::string message = f.Str(2, 4096);
        // Set before the callbacks, so the listener can make a new room request from the failure
        // callback. OnConnectedToMaster follows that callback.
        state_ = State::Master;
        if (listener_) {
            if (f.op() == Op::CreateFailed)
                listener_->OnCreateRoomFailed(code, message);
            else
                listener_->OnJoinRoomFailed(code, message);
            listener_->OnConnectedToMaster();
        }
        return;
    }
    case Op::JoinedRoom: {
        // Eight elements: the op, name, local actor, master, player limit, open flag, properties
        // and player list.
        f.Expect(8);
        ResetRoom();
        roomName_ = f.Str(1, 4096);
        localActor_ = int(f.Int(2, 1, INT32_MAX));
        master_ = int(f.Int(3, 0, INT32_MAX));
        maxPlayers_ = int(f.Int(4, 0, 255));
        open_ = f.Bool(5);
        props_ = ReadProps(f.At(6));
        const auto& list = f.Array(7, 4096);
        for (std::uint32_t i = 0; i < list.size; ++i) {
            const FrameReader p(list.ptr[i]);
            p.Expect(3);
            NetPlayer player{int(p.Int(0, 1, INT32_MAX)), FrameReader::StrOf(p.At(1), 4096),
                             FrameReader::StrOf(p.At(2), 4096), false};
            // Derived here and not read from the frame, so localActor_ has to be read before the
            // list.
            player.IsLocal = player.ActorNumber == localActor_;
            players_[player.ActorNumber] = player;
        }
        // Checked before state_ changes, so whenever the state becomes InRoom, players_ holds the
        // local player.
        if (!players_.contains(localActor_)) throw FrameError("the room's players leave out the local one");
        state_ = State::InRoom;
        inLobby_ = false;
        if (listener_) listener_->OnJoinedRoom();
        return;
    }
    // The views are cleared before the listener hears of it. After a kick OnConnectedToMaster is
    // held back, and kicked_ lasts until the next Connect so that the disconnect which follows is
    // reported as Kicked.
    case Op::LeftRoom: {
        const bool kicked = f.Bool(1);
        ResetRoom();
        state_ = State::Master;
        if (views_) views_->OnLocalLeft();
        if (kicked) kicked_ = true;
        if (listener_) {
            listener_->OnLeftRoom();
            if (!kicked) listener_->OnConnectedToMaster();
        }
        return;
    }
    case Op::PlayerEntered: {
        if (!inRoom) return;
        NetPlayer player{int(f.Int(1, 1, INT32_MAX)), f.Str(2, 4096), f.Str(3, 4096), false};
        // The local player comes only from JoinedRoom, which is why IsLocal can be a plain false
        // above.
        if (player.ActorNumber == localActor_) throw FrameError("the local player entered again");
        players_[player.ActorNumber] = player;
        if (listener_) listener_->OnPlayerEnteredRoom(player);
        return;
    }
    case Op::PlayerLeft: {
        if (!inRoom) return;
        const int actor = int(f.Int(1, 0, INT32_MAX));
        // Only LeftRoom takes the local player out; a relay that says otherwise is not believed.
        if (actor == localActor_) throw FrameError("the local player left by another's notice");
        // The frame names the master after the departure, so the callbacks below already see the
        // new one. OnMasterClientSwitched isn't called from here.
        master_ = int(f.Int(2, 0, INT32_MAX));
        auto it = players_.find(actor);
        // Copied before the erase, because the listener still gets the name. An unknown actor
        // yields a player with only its number.
        NetPlayer player = it == players_.end() ? NetPlayer{actor, {}, {}, false} : it->second;
        if (it != players_.end()) players_.erase(it);
        // Runs before the listener, so the leaver's networked objects are gone by the time
        // OnPlayerLeftRoom is called.
        if (views_) views_->OnActorLeft(actor);
        if (listener_) listener_->OnPlayerLeftRoom(player);
        return;
    }
    case Op::MasterSwitched: {
        if (!inRoom) return;
        master_ = int(f.Int(1, 0, INT32_MAX));
        const NetPlayer* p = Player(master_);
        // A master missing from the list is still reported, by number alone.
        if (listener_) listener_->OnMasterClientSwitched(p ? *p : NetPlayer{master_, {}, {}, false});
        return;
    }
    case Op::Properties: {
        if (!inRoom) return;
        NetMap changes = ReadProps(f.At(1));
        // Merged first, so the listener can read the full set from the client while it receives
        // only the changes.
        for (const auto& [k, v] : changes) props_.insert_or_assign(k, v);
        if (listener_) listener_->OnRoomPropertiesUpdate(changes);
        return;
    }
    case Op::OpenChanged:
        if (inRoom) open_ = f.Bool(1);
        return;
    case Op::Event: {
        // The length is checked before the state, so a malformed event ends the connection even
        // outside a room.
        f.Expect(5);
        if (!inRoom) return;
        const auto space = static_cast<EventSpace>(f.UInt(1, 1));
        const auto code = static_cast<std::uint8_t>(f.UInt(2, 255));
        const int sender = int(f.Int(3, 0, INT32_MAX));
        const auto& bin = f.Bin(4);
        std::string why;
        auto content = NetCodec::Decode(reinterpret_cast<const std::uint8_t*>(bin.ptr), bin.size, &why);
        if (!content) {
            // One sender's bad content must not stop the events after it.
            Debug::LogWarning("RealtimeClient: event " + std::to_string(code) + " from actor " + std::to_string(sender) +
                              " dropped: " + why);
            return;
        }
        if (space == EventSpace::Views) {
            // With no view traffic registered, view events are dropped and don't fall through to
            // the listener.
            if (views_) views_->OnViewEvent(code, sender, *content);
        } else if (listener_) {
            listener_->OnEvent(NetEvent{code, sender, std::move(*content)});
        }
        return;
    }
    default:
        // Caught in HandleFrame, so an unknown op ends the connection.
        throw FrameError("unknown op from the server");
    }
}
