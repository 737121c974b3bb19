/*
 * Serves the room clients: OnFrame checks the rate of an incoming frame, unpacks it and dispatches
 * it by op to a handler, and answers go out through host_. A client knows its room by name while
 * the room maps actor numbers back to client ids, so Admit and Leave change both sides together.
 * Password work runs outside: StartSecretJob parks the request under a ticket, OnSecretDone brings
 * the result back, and Answer checks the room again before letting anyone in. Time comes in as the
 * now argument, and Tick has to run regularly, since it sends delayed password answers and the
 * statistics. The code takes no lock, so calls on one service must not overlap.
 */
#include "engine/net/RoomService.h"

#include <algorithm>
#include <cstring>
#include <cmath>

#include "engine/net/NetCodec.h"
#include "engine/net/ReceiverGroup.h"
#include "engine/net/detail/Msgpack.h"
#include "engine/net/detail/Protocol.h"
#include "engine/platform/Debug.h"

using namespace net_detail;

namespace {

// Lets fill pack into a local buffer and returns the bytes as one frame, which a caller can send
// to many clients without packing it again.
template <class Fn> Frame Build(Fn&& fill) {
    msgpack::sbuffer buffer;
    Packer pk(buffer);
    fill(pk);
    return ToFrame(buffer);
}

// The element count includes the op itself and must match what the caller packs after it: Stats
// passes 4 for the op and three numbers.
void PackOp(Packer& pk, Op op, std::uint32_t elements) {
    pk.pack_array(elements);
    pk.pack_uint8(static_cast<std::uint8_t>(op));
}

// Length counts bytes, not characters. Without the unsigned cast, a UTF-8 byte such as 0xC3 would
// be -61 where char is signed, fall below 0x20 and be refused as a control character.
bool ValidName(const std::string& s, std::size_t maxLen) {
    if (s.empty() || s.size() > maxLen) return false;
    return std::none_of(s.begin(), s.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; });
}

}  // namespace

RoomService::RoomService(IRoomHost& host, RelayLimits limits, std::string region)
    : host_(host), limits_(limits), region_(std::move(region)) {}

// A new client starts with full buckets, so it can send a burst at once: with the default limits,
// 4000 messages and 8 creates or joins.
ClientId RoomService::AddClient(std::string origin, double now) {
    const ClientId id = nextClient_++;
    Client& c = clients_[id];
    c.id = id;
    c.origin = std::move(origin);
    c.msgTokens = limits_.messagesPerSecond * 2;
    // The floor of one whole frame matters when the byte rate is set low: at 0.5 MiB a second, two
    // seconds give 1 MiB, and a permitted 2 MiB frame could never be paid for. Allowed must use
    // the same cap.
    c.byteTokens = std::max(limits_.bytesPerSecond * 2, double(limits_.maxFrameBytes));
    c.motionTokens = limits_.motionBytesPerSecond * 2;
    c.refilledAt = now;
    c.joinTokens = limits_.joinBurst;
    c.joinRefilledAt = now;
    return id;
}

// Leaves the room first, while the client's entry still exists, so the others are told and a new
// master is picked. A password job still running is left alone: Answer later finds no client and
// discards the result.
void RoomService::RemoveClient(ClientId id, double) {
    Client* c = Find(id);
    if (!c) return;
    if (!c->room.empty()) Leave(*c, false, false);
    clients_.erase(id);
}

RoomService::Client* RoomService::Find(ClientId id) {
    auto it = clients_.find(id);
    return it == clients_.end() ? nullptr : &it->second;
}

RoomService::Room* RoomService::FindRoom(const std::string& name) {
    auto it = rooms_.find(name);
    return it == rooms_.end() ? nullptr : &it->second;
}

// Goes from actor number to client id to client, and gives null if either step finds nothing.
RoomService::Client* RoomService::Member(const Room& room, int actor) {
    auto it = room.members.find(actor);
    return it == room.members.end() ? nullptr : Find(it->second);
}

// A dropped client stays in clients_ until RemoveClient, so this test lets the loops over members
// and lobbies send without checking for it themselves.
void RoomService::Send(const Client& c, const Frame& frame, bool reliable) {
    if (!c.dropped) host_.Send(c.id, frame, reliable);
}

// Leaves before setting dropped, because the LeftRoom notice of a kick goes through Send, which is
// silent for a dropped client. A second call does nothing, so the host is told once.
void RoomService::Drop(Client& c, DisconnectCause cause) {
    if (c.dropped) return;
    if (!c.room.empty()) Leave(c, cause == DisconnectCause::Kicked, false);
    c.dropped = true;
    host_.Drop(c.id, cause);
}

// Refills the three buckets for the time since the last frame, then charges this one. A quiet half
// second gives back 1000 messages at the default rate, up to a cap of two seconds' worth. Motion
// pays bytes from its own bucket and leaves the other two untouched.
bool RoomService::Allowed(Client& c, std::size_t bytes, bool motion, double now) {
    // A clock that steps back counts as no time passed; a negative step would drain the buckets.
    const double dt = std::max(0.0, now - c.refilledAt);
    c.refilledAt = now;
    const double msgCap = limits_.messagesPerSecond * 2;
    const double byteCap = std::max(limits_.bytesPerSecond * 2, double(limits_.maxFrameBytes));
    c.msgTokens = std::min(msgCap, c.msgTokens + dt * limits_.messagesPerSecond);
    c.byteTokens = std::min(byteCap, c.byteTokens + dt * limits_.bytesPerSecond);
    c.motionTokens = std::min(limits_.motionBytesPerSecond * 2, c.motionTokens + dt * limits_.motionBytesPerSecond);
    if (motion) {
        if (c.motionTokens < double(bytes)) return false;
        c.motionTokens -= double(bytes);
        return true;
    }
    // Both buckets are tested before either is charged, so a refused frame takes nothing.
    if (c.msgTokens < 1 || c.byteTokens < double(bytes)) return false;
    c.msgTokens -= 1;
    c.byteTokens -= double(bytes);
    return true;
}

// Size and rate are checked before unpacking, so an oversized or excess frame costs no decoding.
// Any of these failures ends the connection; refusals that the client survives are made in the
// handlers.
void RoomService::OnFrame(ClientId id, const std::uint8_t* data, std::size_t size, bool reliable, double now) {
    Client* c = Find(id);
    if (!c || c->dropped) return;
    if (size > limits_.maxFrameBytes) return Drop(*c, DisconnectCause::InvalidFrame);
    // The motion stream, told from its first bytes as our client packs them: [6 elements, raise,
    // game space, the motion code, ...]. Other spellings of it just count as ordinary messages.
    const bool motion = !reliable && size >= 4 && data[0] == 0x96 && data[1] == std::uint8_t(Op::RaiseEvent) &&
                        data[2] == std::uint8_t(EventSpace::Game) && data[3] == limits_.motionCode;
    if (!Allowed(*c, size, motion, now)) {
        Debug::LogWarning("relay: client " + std::to_string(id) + " over the message rate, dropped");
        return Drop(*c, DisconnectCause::MessageRateExceeded);
    }
    msgpack::object object;
    if (!UnpackOneIn(zone_, data, size, object, limits_.maxFrameBytes)) return Drop(*c, DisconnectCause::InvalidFrame);
    // Handlers throw FrameError for a malformed frame, which drops the client. A well-formed
    // request that breaks a limit or rule is instead answered or ignored by the handler.
    try {
        const FrameReader f(object);
        Dispatch(*c, f, reliable, now);
    } catch (const FrameError& e) {
        Debug::LogWarning(std::string("relay: bad frame from client ") + std::to_string(id) + ": " + e.what());
        // Looked up again by id, so a client removed while the handler ran is skipped.
        if (Client* again = Find(id)) Drop(*again, DisconnectCause::InvalidFrame);
    }
}

// Hello must be the first frame and may come only once: a second one has no case in the switch and
// ends as an unknown op.
void RoomService::Dispatch(Client& c, const FrameReader& f, bool reliable, double now) {
    const Op op = f.op();
    if (!c.hello) {
        if (op != Op::Hello) throw FrameError("frame before hello");
        return OnHello(c, f);
    }
    // Set before the handler runs, so any frame but a leave marks the actor number as used, even
    // if the request is then refused. Leave reads the flag to decide whether the number may be
    // given out again.
    if (!c.room.empty() && op != Op::LeaveRoom) c.raised = true;
    switch (op) {
    case Op::JoinLobby: return OnJoinLobby(c, f);
    case Op::CreateRoom: return OnCreate(c, f, now);
    case Op::JoinRoom: return OnJoin(c, f, now);
    case Op::LeaveRoom:
        // The count includes the op, so a leave carries nothing else. Outside a room it gets no
        // answer.
        f.Expect(1);
        if (!c.room.empty()) Leave(c, false, true);
        return;
    case Op::RaiseEvent: return OnRaise(c, f, reliable);
    case Op::SetProperties: return OnSetProperties(c, f);
    case Op::SetOpen: return OnSetOpen(c, f);
    case Op::CloseConnection: return OnClose(c, f);
    default: throw FrameError("unknown op");
    }
}

void RoomService::OnHello(Client& c, const FrameReader& f) {
    f.Expect(4);
    c.appVersion = f.Str(1, limits_.maxAppVersionLength);
    c.nickname = f.Str(2, limits_.maxNicknameLength);
    c.userId = f.Str(3, limits_.maxUserIdLength);
    // Set before SendStats, so the newcomer is already counted in the figures it receives.
    c.hello = true;
    Send(c, Build([&](Packer& pk) {
             PackOp(pk, Op::Welcome, 2);
             pk.pack(region_);
         }));
    SendStats(c);
}

// Counts across all lobbies and app versions. The figures Tick remembers are not touched here, so
// Tick still sees the newcomer as a change and tells the others.
void RoomService::SendStats(const Client& c) {
    int online = 0, free = 0;
    for (const auto& [id, other] : clients_) {
        if (!other.hello || other.dropped) continue;
        ++online;
        if (other.room.empty()) ++free;
    }
    Send(c, Build([&](Packer& pk) {
             PackOp(pk, Op::Stats, 4);
             pk.pack(online), pk.pack(int(rooms_.size())), pk.pack(free);
         }));
}

void RoomService::Tick(double now) {
    // Due tickets are gathered first because answering erases from pending_, which must not happen
    // under the loop over it.
    std::vector<std::uint64_t> due;
    for (const auto& [ticket, p] : pending_)
        if (p.computed && p.due <= now) due.push_back(ticket);
    // Tickets only grow, so sorting answers requests that are due together in the order they were
    // made.
    std::sort(due.begin(), due.end());
    for (std::uint64_t ticket : due) {
        auto it = pending_.find(ticket);
        Pending p = std::move(it->second);
        pending_.erase(it);
        Answer(std::move(p), now);
    }
    // An origin's wrong passwords are forgotten 600 seconds after the last one, which also keeps
    // the table from growing with every origin that ever failed.
    for (auto it = failures_.begin(); it != failures_.end();)
        it = now - it->second.last > 600 ? failures_.erase(it) : std::next(it);
    // Statistics go out at most once a second and only when a figure changed. The time moves only
    // on a send, so a change after a quiet spell goes out on the next Tick.
    if (now - statsSentAt_ < 1.0) return;
    int online = 0, free = 0;
    for (const auto& [id, c] : clients_) {
        if (!c.hello || c.dropped) continue;
        ++online;
        if (c.room.empty()) ++free;
    }
    const int rooms = int(rooms_.size());
    if (online == statsOnline_ && rooms == statsRooms_ && free == statsFree_) return;
    statsSentAt_ = now;
    statsOnline_ = online, statsRooms_ = rooms, statsFree_ = free;
    const Frame frame = Build([&](Packer& pk) {
        PackOp(pk, Op::Stats, 4);
        pk.pack(online), pk.pack(rooms), pk.pack(free);
    });
    for (const auto& [id, c] : clients_)
        if (c.hello) Send(c, frame);
}

// The map's size is written before its entries, so they are counted first. Both loops must apply
// the same filter, or the size would not match and the frame would be unreadable. Values are
// already encoded and go out as stored.
void RoomService::PackProps(Packer& pk, const Room& room, bool listedOnly) const {
    std::uint32_t n = 0;
    for (const auto& [k, v] : room.props)
        if (!listedOnly || room.listed.contains(k)) ++n;
    pk.pack_map(n);
    for (const auto& [k, v] : room.props) {
        if (listedOnly && !room.listed.contains(k)) continue;
        pk.pack(k);
        PackBin(pk, v.data(), v.size());
    }
}

// The entry always has five elements; a removed room keeps its name and counts but sends an empty
// property map.
void RoomService::PackRoomEntry(Packer& pk, const Room& room, bool removed) const {
    pk.pack_array(5);
    pk.pack(room.name);
    pk.pack(int(room.members.size()));
    pk.pack(room.maxPlayers);
    if (removed) {
        pk.pack_map(0);
    } else {
        PackProps(pk, room, true);
    }
    pk.pack(removed);
}

// Reads the entry from the room, so it must be called before the room is erased. It reaches
// clients waiting in the same lobby with the same app version.
void RoomService::LobbyUpdate(const Room& room, bool removed) {
    const Frame frame = Build([&](Packer& pk) {
        PackOp(pk, Op::RoomList, 2);
        pk.pack_array(1);
        PackRoomEntry(pk, room, removed);
    });
    for (const auto& [id, c] : clients_)
        if (c.inLobby && c.lobby == room.lobby && c.appVersion == room.appVersion) Send(c, frame);
}

void RoomService::OnJoinLobby(Client& c, const FrameReader& f) {
    f.Expect(2);
    const std::string lobby = f.Str(1, limits_.maxNameLength);
    // A client in a room or waiting for a password answer is ignored without a reply, but its
    // frame has been parsed by now, so a malformed one still counts as an error.
    if (!c.room.empty() || c.busy) return;
    c.inLobby = true;
    c.lobby = lobby;
    Send(c, Build([&](Packer& pk) {
             PackOp(pk, Op::JoinedLobby, 2);
             pk.pack(lobby);
         }));
    // At most one full list is under way per client. Three more requests during that time set the
    // same flag and lead to one further list, not three.
    if (c.listInFlight) {
        c.listWanted = true;
        return;
    }
    SendRoomList(c);
}

// Lists the open rooms of the client's lobby and app version. The pointers into rooms_ serve only
// to pack the frame and are not kept.
void RoomService::SendRoomList(Client& c) {
    if (c.dropped) return;
    std::vector<const Room*> listed;
    for (const auto& [name, room] : rooms_)
        if (room.open && room.lobby == c.lobby && room.appVersion == c.appVersion) listed.push_back(&room);
    // Set before the host call, so that a host reporting delivery from inside it still ends with
    // the flag cleared.
    c.listInFlight = true;
    c.listWanted = false;
    host_.SendRoomList(c.id, Build([&](Packer& pk) {
                           PackOp(pk, Op::RoomList, 2);
                           pk.pack_array(static_cast<std::uint32_t>(listed.size()));
                           for (const Room* room : listed) PackRoomEntry(pk, *room, false);
                       }));
}

void RoomService::OnRoomListDelivered(ClientId id) {
    Client* c = Find(id);
    if (!c) return;
    c->listInFlight = false;
    // Asked again meanwhile: the newest list, once, if it still waits in the lobby.
    if (c->listWanted && c->inLobby && c->room.empty()) SendRoomList(*c);
    // Cleared even when nothing was sent: a client that has moved into a room no longer needs the
    // list it asked for.
    c->listWanted = false;
}

// Takes one token for each try, whether or not the create or join then succeeds. With the
// defaults, eight tries pass at once, then two a second.
bool RoomService::JoinAllowed(Client& c, double now) {
    c.joinTokens = std::min(limits_.joinBurst, c.joinTokens + std::max(0.0, now - c.joinRefilledAt) * limits_.joinsPerSecond);
    c.joinRefilledAt = now;
    if (c.joinTokens < 1) return false;
    c.joinTokens -= 1;
    return true;
}

// Parks the request in pending_ and hands the hashing to the host. Returns false, with the client
// unchanged, when too many jobs are computing overall or for this origin; the caller then sends
// the failure.
bool RoomService::StartSecretJob(Client& c, Pending p, std::string secret, std::string hash) {
    // Indexing creates a zero entry for an origin not seen before, which is why the refusal below
    // erases it again.
    int& fromOrigin = originJobs_[c.origin];
    if (computing_ >= limits_.maxPendingSecrets || fromOrigin >= limits_.maxSecretJobsPerOrigin) {
        if (fromOrigin == 0) originJobs_.erase(c.origin);
        return false;
    }
    ++fromOrigin;
    ++computing_;
    const std::uint64_t ticket = nextTicket_++;
    p.origin = c.origin;
    const bool create = p.create;
    pending_[ticket] = std::move(p);
    // The ticket is stored and busy set before the host is called, so a host that finishes at once
    // through OnSecretDone finds the request, and Answer's clearing of busy is not overwritten.
    c.busy = true;
    // A create passes the hash costs and no stored hash; a join passes the room's hash and zero
    // costs.
    host_.RunSecretJob(SecretJob{ticket, std::move(secret), std::move(hash), create ? limits_.hashOpsLimit : 0,
                                 create ? limits_.hashMemLimit : 0});
    return true;
}

// Separates two kinds of error: a malformed value throws and costs the connection, while a broken
// limit returns false with the reason in why. After false, out may hold some of the entries and
// must not be used.
bool RoomService::ReadProps(const FrameReader& f, std::uint32_t index,
                            std::map<std::string, std::vector<std::uint8_t>, std::less<>>& out, std::string& why) const {
    const auto& map = f.Map(index, 4096);
    if (map.size > std::uint32_t(limits_.maxPropertyCount)) {
        why = "too many properties";
        return false;
    }
    for (std::uint32_t i = 0; i < map.size; ++i) {
        // The wide bound lets a 40-byte key get as far as the length check below, which refuses it
        // with a reason instead of treating the frame as malformed.
        const std::string key = FrameReader::StrOf(map.ptr[i].key, 4096);
        const auto& val = map.ptr[i].val;
        if (val.type != msgpack::type::BIN) throw FrameError("property value is not bin");
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(val.via.bin.ptr);
        if (key.empty() || key.size() > limits_.maxPropertyKeyLength) {
            why = "bad property key";
            return false;
        }
        if (val.via.bin.size > limits_.maxPropertyValueBytes) {
            why = "property " + key + " too large";
            return false;
        }
        if (!NetCodec::IsWellFormed(bytes, val.via.bin.size)) throw FrameError("malformed property value");
        // A key that appears twice keeps its last value, though both count towards the limit on
        // properties.
        out[key] = std::vector<std::uint8_t>(bytes, bytes + val.via.bin.size);
    }
    return true;
}

// Changes nothing about the client, so one that was waiting in a lobby stays there and keeps
// getting updates.
void RoomService::SendFailure(Client& c, bool create, RoomError code, const std::string& message) {
    Send(c, Build([&](Packer& pk) {
             PackOp(pk, create ? Op::CreateFailed : Op::JoinFailed, 3);
             pk.pack(static_cast<int>(code));
             pk.pack(message);
         }));
}

// Returns the time at which the answer may go out, not a duration. With the defaults the delay
// after 1, 2, 3, 4 and 5 failures is 0.5, 1, 2, 4 and 8 seconds, then stays at 8. It runs from the
// last failure: after a third one at 100, a try at 101 is answered from 102 and a try at 105 is
// not held back.
double RoomService::SecretDelay(const std::string& origin, double now) const {
    auto it = failures_.find(origin);
    if (it == failures_.end() || it->second.count == 0) return now;
    const double delay = std::min(limits_.wrongSecretDelayCap,
                                  limits_.wrongSecretDelay * std::pow(2.0, it->second.count - 1));
    return std::max(now, it->second.last + delay);
}

// Reads every field before refusing anything, so a malformed frame is treated as such whatever
// state the client is in. That is why the result of ReadProps is kept and looked at later.
void RoomService::OnCreate(Client& c, const FrameReader& f, double now) {
    f.Expect(9);
    CreateArgs a;
    a.name = f.Str(1, limits_.maxNameLength * 4);
    a.lobby = f.Str(2, limits_.maxNameLength * 4);
    a.maxPlayers = static_cast<int>(f.UInt(3, 255));
    std::string why;
    const bool propsOk = ReadProps(f, 4, a.props, why);
    const auto& listed = f.Array(5, 4096);
    for (std::uint32_t i = 0; i < listed.size; ++i) a.listed.insert(FrameReader::StrOf(listed.ptr[i], 4096));
    a.publishUserIds = f.Bool(6);
    std::string secret = f.Str(7, 4096);
    const auto& codes = f.Array(8, 4096);
    for (std::uint32_t i = 0; i < codes.size; ++i) a.masterOnly.set(FrameReader::IntOf(codes.ptr[i], 0, 255));

    std::size_t total = 0;
    // Keys count along with their encoded values, the same sum that OnSetProperties applies to
    // later changes.
    for (const auto& [k, v] : a.props) total += k.size() + v.size();
    if (!c.room.empty() || c.busy) return SendFailure(c, true, RoomError::BadRequest, "already in a room");
    if (!JoinAllowed(c, now)) return SendFailure(c, true, RoomError::BadRequest, "too many tries; wait a moment");
    if (!ValidName(a.name, limits_.maxNameLength)) return SendFailure(c, true, RoomError::BadRequest, "bad room name");
    if (a.lobby.size() > limits_.maxNameLength) return SendFailure(c, true, RoomError::BadRequest, "bad lobby name");
    if (!propsOk) return SendFailure(c, true, RoomError::BadRequest, why);
    if (total > limits_.maxPropertyBytes) return SendFailure(c, true, RoomError::BadRequest, "properties too large");
    if (a.listed.size() > std::size_t(limits_.maxPropertyCount))
        return SendFailure(c, true, RoomError::BadRequest, "too many listed properties");
    if (secret.size() > limits_.maxSecretLength) return SendFailure(c, true, RoomError::BadRequest, "secret too long");
    // Names are unique across all lobbies and app versions, since rooms_ is keyed by name alone.
    // Testing here spares the hashing for a create that cannot succeed.
    if (rooms_.contains(a.name)) return SendFailure(c, true, RoomError::NameTaken, "a room of that name exists");
    if (int(rooms_.size()) >= limits_.maxRooms) return SendFailure(c, true, RoomError::TooManyRooms, "too many rooms");
    if (secret.empty()) return CreateNow(c, std::move(a), {});
    Pending p;
    p.client = c.id;
    p.create = true;
    p.args = std::move(a);
    // Due at once: a create is answered as soon as its hash is ready.
    p.due = now;
    if (!StartSecretJob(c, std::move(p), std::move(secret), {}))
        SendFailure(c, true, RoomError::BadRequest, "server busy");
}

// Repeats the name and room-count checks, because another client may have taken the name or the
// last place while the hash was computed.
void RoomService::CreateNow(Client& c, CreateArgs a, std::string hash) {
    if (rooms_.contains(a.name)) return SendFailure(c, true, RoomError::NameTaken, "a room of that name exists");
    if (int(rooms_.size()) >= limits_.maxRooms) return SendFailure(c, true, RoomError::TooManyRooms, "too many rooms");
    Room room;
    room.name = a.name;
    room.lobby = a.lobby;
    room.appVersion = c.appVersion;
    // Zero takes the server's limit and larger requests are cut to it: with a limit of 100, both 0
    // and 200 give 100, while 8 stays 8.
    room.maxPlayers = a.maxPlayers == 0 ? limits_.maxPlayersPerRoom : std::min(a.maxPlayers, limits_.maxPlayersPerRoom);
    room.props = std::move(a.props);
    room.listed = std::move(a.listed);
    room.publishUserIds = a.publishUserIds;
    room.secretHash = std::move(hash);
    room.masterOnly = a.masterOnly;
    Room& stored = rooms_.emplace(room.name, std::move(room)).first->second;
    // CreatedRoom goes out before Admit sends JoinedRoom, so the creator hears of the two in that
    // order. Admit also makes it master, as the room has no members yet.
    Send(c, Build([](Packer& pk) { PackOp(pk, Op::CreatedRoom, 1); }));
    Admit(c, stored);
}

// A room of another app version is reported as missing. For a room with a password this runs
// twice, before the hashing and again in Answer.
RoomError RoomService::JoinRefusal(const Client& c, const std::string& name) const {
    auto it = rooms_.find(name);
    if (it == rooms_.end() || it->second.appVersion != c.appVersion) return RoomError::RoomMissing;
    const Room& room = it->second;
    if (!room.open) return RoomError::RoomClosed;
    if (int(room.members.size()) >= room.maxPlayers) return RoomError::RoomFull;
    // Numbers stay below the limit, by default 21475: 21474 * 100000 is 2,147,400,000 and fits an
    // int32, while 21475 * 100000 is 2,147,500,000 and does not. A full count still leaves room
    // for a newcomer if a number can be reused.
    if (room.reusable.empty() && room.nextActor >= limits_.actorLimit) return RoomError::ActorsExhausted;
    return RoomError::None;
}

namespace {
const char* RefusalText(RoomError e) {
    switch (e) {
    case RoomError::RoomMissing: return "room does not exist";
    case RoomError::RoomClosed: return "room is closed";
    case RoomError::RoomFull: return "room is full";
    case RoomError::ActorsExhausted: return "room takes no more players";
    case RoomError::WrongPassword: return "wrong password";
    default: return "bad request";
    }
}
}  // namespace

void RoomService::OnJoin(Client& c, const FrameReader& f, double now) {
    f.Expect(3);
    const std::string name = f.Str(1, limits_.maxNameLength * 4);
    std::string secret = f.Str(2, 4096);
    if (!c.room.empty() || c.busy) return SendFailure(c, false, RoomError::BadRequest, "already in a room");
    if (!JoinAllowed(c, now)) return SendFailure(c, false, RoomError::BadRequest, "too many tries; wait a moment");
    if (name.size() > limits_.maxNameLength || secret.size() > limits_.maxSecretLength)
        return SendFailure(c, false, RoomError::BadRequest, "bad request");
    // Refusals that need no password come first, so a missing, closed or full room starts no
    // hashing.
    const RoomError refusal = JoinRefusal(c, name);
    if (refusal != RoomError::None) return SendFailure(c, false, refusal, RefusalText(refusal));
    Room& room = rooms_.at(name);
    if (room.secretHash.empty()) return Admit(c, room);
    Pending p;
    p.client = c.id;
    p.roomName = name;
    // Kept so that Answer can tell whether the room of this name is still the one the password was
    // checked against.
    p.hash = room.secretHash;
    // The hashing starts right away; only the answer waits until this time.
    p.due = SecretDelay(c.origin, now);
    if (!StartSecretJob(c, std::move(p), std::move(secret), room.secretHash))
        SendFailure(c, false, RoomError::BadRequest, "server busy");
}

void RoomService::OnSecretDone(std::uint64_t ticket, bool ok, std::string hash, double now) {
    auto it = pending_.find(ticket);
    // An unknown ticket or a second report is ignored, so the job counters go down once for each
    // job.
    if (it == pending_.end() || it->second.computed) return;
    Pending& job = it->second;
    job.computed = true;
    job.ok = ok;
    job.result = std::move(hash);
    // The slots are freed when the hash is done, even if the answer is held back, so delayed
    // answers do not keep others from starting jobs. The client itself stays busy until Answer.
    --computing_;
    auto origin = originJobs_.find(job.origin);
    if (origin != originJobs_.end() && --origin->second <= 0) originJobs_.erase(origin);
    if (job.due > now) return;  // Tick answers
    // Moved out first because job refers into the entry being erased.
    Pending p = std::move(job);
    pending_.erase(it);
    Answer(std::move(p), now);
}

// Finishes a create or join whose hash is done. A client that has gone meanwhile gets nothing;
// otherwise busy is cleared first, so it can try again after any failure.
void RoomService::Answer(Pending p, double now) {
    const bool ok = p.ok;
    std::string hash = std::move(p.result);
    Client* c = Find(p.client);
    if (!c || c->dropped) return;
    c->busy = false;
    if (p.create) {
        if (!ok) return SendFailure(*c, true, RoomError::BadRequest, "could not store the room secret");
        return CreateNow(*c, std::move(p.args), std::move(hash));
    }
    if (!ok) {
        Failures& fail = failures_[c->origin];
        ++fail.count;
        fail.last = now;
        Debug::LogWarning("relay: wrong room password from client " + std::to_string(c->id));
        return SendFailure(*c, false, RoomError::WrongPassword, RefusalText(RoomError::WrongPassword));
    }
    failures_.erase(c->origin);
    // The room may have closed, filled up or vanished during the hashing, so the earlier verdict
    // no longer counts.
    RoomError refusal = JoinRefusal(*c, p.roomName);
    // A new room may have taken the name meanwhile. Its salted hash differs even for the same
    // password, and the check was made against the old room, so the join is refused as if the room
    // were missing.
    if (refusal == RoomError::None && rooms_.at(p.roomName).secretHash != p.hash) refusal = RoomError::RoomMissing;
    if (refusal != RoomError::None) return SendFailure(*c, false, refusal, RefusalText(refusal));
    Admit(*c, rooms_.at(p.roomName));
}

// Takes a returned number before a fresh one, which saves the limited range. Leave returns only
// numbers whose holder sent nothing but a leave while in the room.
int RoomService::TakeActor(Room& room) {
    if (room.reusable.empty()) return room.nextActor++;
    const int actor = *room.reusable.begin();
    room.reusable.erase(room.reusable.begin());
    return actor;
}

void RoomService::Admit(Client& c, Room& room) {
    const int actor = TakeActor(room);
    // Must be tested before the newcomer is added, since an empty room is how its creator becomes
    // master.
    if (room.members.empty()) room.master = actor;
    const std::string uid = room.publishUserIds ? c.userId : std::string();
    const Frame entered = Build([&](Packer& pk) {
        PackOp(pk, Op::PlayerEntered, 4);
        pk.pack(actor), pk.pack(c.nickname), pk.pack(uid);
    });
    // Sent before the newcomer joins members, so it gets no notice about itself. The JoinedRoom
    // frame is packed afterwards and its player list does include it.
    for (const auto& [a, id] : room.members)
        if (Client* m = Find(id)) Send(*m, entered);
    room.members[actor] = c.id;
    c.room = room.name;
    c.actor = actor;
    c.raised = false;
    // Cleared before the lobby update below, so the newcomer does not receive a list entry for the
    // room it has just entered.
    c.inLobby = false;
    Send(c, Build([&](Packer& pk) {
             PackOp(pk, Op::JoinedRoom, 8);
             pk.pack(room.name), pk.pack(actor), pk.pack(room.master), pk.pack(room.maxPlayers), pk.pack(room.open);
             PackProps(pk, room, false);
             pk.pack_array(static_cast<std::uint32_t>(room.members.size()));
             for (const auto& [a, id] : room.members) {
                 const Client* m = Find(id);
                 pk.pack_array(3);
                 pk.pack(a), pk.pack(m ? m->nickname : std::string());
                 pk.pack(room.publishUserIds && m ? m->userId : std::string());
             }
         }));
    if (room.open) LobbyUpdate(room, false);
}

// Takes the client out of its room and tells the others. With notify or kicked it also tells the
// client; a lost connection passes neither, as there is nobody to tell.
void RoomService::Leave(Client& c, bool kicked, bool notify) {
    // The room, the actor number and the raised flag are taken from the client before they are
    // cleared below.
    Room* room = FindRoom(c.room);
    const int actor = c.actor;
    const bool reusable = !c.raised;
    c.room.clear();
    c.actor = 0;
    c.raised = false;
    if (notify || kicked) {
        Send(c, Build([&](Packer& pk) {
                 PackOp(pk, Op::LeftRoom, 2);
                 pk.pack(kicked);
             }));
    }
    if (!room) return;
    room->members.erase(actor);
    if (reusable) room->reusable.insert(actor);
    if (room->members.empty()) {
        // The lobby is told before the room is erased, because the update reads the room. Its
        // player count is already 0.
        if (room->open) LobbyUpdate(*room, true);
        // Copied because the room's own name is destroyed by the erase that would still be using
        // it.
        const std::string name = room->name;
        rooms_.erase(name);
        return;
    }
    const bool masterLeft = room->master == actor;
    // The first entry left in members becomes master; the list is not empty here.
    if (masterLeft) room->master = room->members.begin()->first;
    // The new master is in both notices, so player-left handlers already see it.
    const Frame left = Build([&](Packer& pk) {
        PackOp(pk, Op::PlayerLeft, 3);
        pk.pack(actor), pk.pack(room->master);
    });
    const Frame switched = Build([&](Packer& pk) {
        PackOp(pk, Op::MasterSwitched, 2);
        pk.pack(room->master);
    });
    for (const auto& [a, id] : room->members) {
        if (Client* m = Find(id)) {
            Send(*m, left);
            if (masterLeft) Send(*m, switched);
        }
    }
    if (room->open) LobbyUpdate(*room, false);
}

// Forwards the content bytes as they came, after checking that they are well formed. Parsing comes
// before the room check, so a malformed event drops the client even outside a room, while a valid
// one is ignored there.
void RoomService::OnRaise(Client& c, const FrameReader& f, bool reliable) {
    f.Expect(6);
    const auto space = static_cast<std::uint8_t>(f.UInt(1, 1));
    const auto code = static_cast<std::uint8_t>(f.UInt(2, 255));
    const auto receivers = static_cast<ReceiverGroup>(f.UInt(3, 2));
    const auto& actors = f.Array(4, std::size_t(limits_.maxTargetActors));
    const auto& content = f.Bin(5);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.ptr);
    if (!NetCodec::IsWellFormed(bytes, content.size)) throw FrameError("malformed event content");
    std::vector<int>& targets = targets_;
    targets.clear();
    for (std::uint32_t i = 0; i < actors.size; ++i)
        targets.push_back(static_cast<int>(FrameReader::IntOf(actors.ptr[i], 0, INT32_MAX)));
    Room* room = FindRoom(c.room);
    if (!room) return;
    if (space == std::uint8_t(EventSpace::Game) && room->masterOnly.test(code) && room->master != c.actor) {
        Debug::LogWarning("relay: master-only event " + std::to_string(code) + " from actor " +
                          std::to_string(c.actor) + " in room " + room->name + " dropped");
        return;
    }
    // Written into the last event's buffer when no host still holds it: no allocation per event.
    if (!eventFrame_ || eventFrame_.use_count() > 1) eventFrame_ = std::make_shared<std::vector<std::uint8_t>>();
    // The header is packed on the stack and the frame written in two copies.
    struct HeaderStream {
        // Enough for the largest header: array 1 byte, op 2, space 1, code 2, actor 5 and bin
        // header 5 make 16.
        char bytes[32];
        std::size_t size = 0;
        void write(const char* data, std::size_t n) {
            std::memcpy(bytes + size, data, n);
            size += n;
        }
    } header;
    msgpack::packer<HeaderStream> pk(header);
    pk.pack_array(5);
    pk.pack_uint8(static_cast<std::uint8_t>(Op::Event));
    pk.pack_uint8(space), pk.pack_uint8(code), pk.pack(c.actor);
    // Writes only the type and length of the content; the bytes follow in the second copy. For 300
    // bytes it adds C5 01 2C.
    pk.pack_bin(static_cast<std::uint32_t>(content.size));
    eventFrame_->assign(header.bytes, header.bytes + header.size);
    eventFrame_->insert(eventFrame_->end(), content.ptr, content.ptr + content.size);
    const Frame frame = eventFrame_;
    auto sendTo = [&](int actor) {
        if (Client* m = Member(*room, actor)) Send(*m, frame, reliable);
    };
    // Named actors override the receiver group, and the sender can name itself. Numbers not in the
    // room are skipped by sendTo.
    if (!targets.empty()) {
        // Sorted so that unique finds repeats: 5, 2, 5 becomes 2, 5 and actor 5 gets the event
        // once.
        std::sort(targets.begin(), targets.end());
        targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
        for (int a : targets) sendTo(a);
        return;
    }
    switch (receivers) {
    case ReceiverGroup::Others:
        for (const auto& [a, id] : room->members)
            if (a != c.actor)
                if (Client* m = Find(id)) Send(*m, frame, reliable);
        break;
    case ReceiverGroup::All:
        for (const auto& [a, id] : room->members)
            if (Client* m = Find(id)) Send(*m, frame, reliable);
        break;
    case ReceiverGroup::MasterClient:
        sendTo(room->master);
        break;
    }
}

void RoomService::OnSetProperties(Client& c, const FrameReader& f) {
    f.Expect(2);
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> changes;
    std::string why;
    const bool ok = ReadProps(f, 1, changes, why);
    Room* room = FindRoom(c.room);
    if (!room) return;
    if (room->master != c.actor) {
        Debug::LogWarning("relay: property change from non-master actor " + std::to_string(c.actor) + " refused");
        return;
    }
    if (!ok) {
        Debug::LogWarning("relay: property change refused: " + why);
        return;
    }
    // Changes go into a copy and the limits are tested on the whole, so a refusal leaves the room
    // untouched. With 30 properties and a limit of 32, three new keys are refused together.
    auto merged = room->props;
    // Copied rather than moved, because changes is packed for the other members further down.
    for (auto& [k, v] : changes) merged[k] = v;
    std::size_t total = 0;
    for (const auto& [k, v] : merged) total += k.size() + v.size();
    if (merged.size() > std::size_t(limits_.maxPropertyCount) || total > limits_.maxPropertyBytes) {
        Debug::LogWarning("relay: property change over the room's limits refused");
        return;
    }
    room->props = std::move(merged);
    const Frame frame = Build([&](Packer& pk) {
        PackOp(pk, Op::Properties, 2);
        pk.pack_map(static_cast<std::uint32_t>(changes.size()));
        for (const auto& [k, v] : changes) {
            pk.pack(k);
            PackBin(pk, v.data(), v.size());
        }
    });
    // The lobby shows only listed keys, so other changes send it nothing.
    bool listedChanged = false;
    for (const auto& [k, v] : changes) listedChanged |= room->listed.contains(k);
    for (const auto& [a, id] : room->members)
        if (a != c.actor)
            if (Client* m = Find(id)) Send(*m, frame);
    if (listedChanged && room->open) LobbyUpdate(*room, false);
}

void RoomService::OnSetOpen(Client& c, const FrameReader& f) {
    f.Expect(2);
    const bool open = f.Bool(1);
    Room* room = FindRoom(c.room);
    if (!room) return;
    if (room->master != c.actor) {
        Debug::LogWarning("relay: open flag from non-master actor " + std::to_string(c.actor) + " refused");
        return;
    }
    // Repeating the current state sends nothing to the members or the lobby.
    if (room->open == open) return;
    room->open = open;
    const Frame frame = Build([&](Packer& pk) {
        PackOp(pk, Op::OpenChanged, 2);
        pk.pack(open);
    });
    for (const auto& [a, id] : room->members)
        if (a != c.actor)
            if (Client* m = Find(id)) Send(*m, frame);
    // Not guarded by open as elsewhere, since closing is itself what takes the room off the list.
    // Reopening sends it as an ordinary entry.
    LobbyUpdate(*room, !open);
}

// The master cannot remove itself this way, so at least one member remains and the room outlives
// the Leave below.
void RoomService::OnClose(Client& c, const FrameReader& f) {
    f.Expect(2);
    const int target = static_cast<int>(f.Int(1, 0, INT32_MAX));
    Room* room = FindRoom(c.room);
    if (!room) return;
    if (room->master != c.actor || target == c.actor) {
        Debug::LogWarning("relay: kick of actor " + std::to_string(target) + " by actor " + std::to_string(c.actor) +
                          " refused");
        return;
    }
    Client* victim = Member(*room, target);
    if (!victim) return;
    // Leave sends the kicked notice while the client can still be reached. Drop then finds it in
    // no room and just ends the connection, so the notice goes out once.
    Leave(*victim, true, true);
    Drop(*victim, DisconnectCause::Kicked);
}
