#pragma once
#include <bitset>
#include <cstring>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/IRoomHost.h"
#include "engine/net/RelayLimits.h"
#include "engine/net/RoomError.h"
#include "engine/net/detail/Msgpack.h"

namespace net_detail {
class FrameReader;
}

// The rules of lobbies and rooms, shared by the in-process hub and brickmor-relay: one instance
// per host, driven from one thread. Frames come in with OnFrame and leave through IRoomHost.
// The service stamps every event's sender, checks master rights and password secrets itself,
// and drops a client whose frame is malformed, oversized or over the rate limits.
class RoomService {
public:
    RoomService(IRoomHost& host, RelayLimits limits, std::string region);

    // origin names where the client comes from (its address): repeated wrong passwords slow it.
    ClientId AddClient(std::string origin, double now);
    void RemoveClient(ClientId client, double now);
    void OnFrame(ClientId client, const std::uint8_t* data, std::size_t size, bool reliable, double now);
    // A password job is done: its slot is free at once; a delayed answer waits for Tick.
    void OnSecretDone(std::uint64_t ticket, bool ok, std::string hash, double now);
    void OnRoomListDelivered(ClientId client);
    // Pushes fresh statistics (at most once a second), gives the password answers that are due and
    // forgets old password failures.
    void Tick(double now);

    int clientCount() const { return static_cast<int>(clients_.size()); }
    int roomCount() const { return static_cast<int>(rooms_.size()); }
    const RelayLimits& limits() const { return limits_; }

private:
    struct Client {
        ClientId id = 0;
        std::string origin;
        bool hello = false, dropped = false, busy = false, inLobby = false;
        // One whole room list on its way at most; a request meanwhile is answered after it.
        bool listInFlight = false, listWanted = false;
        // Sent anything in its room but a leave: its actor number is not reused.
        bool raised = false;
        std::string appVersion, nickname, userId, lobby, room;
        int actor = 0;
        double msgTokens = 0, byteTokens = 0, motionTokens = 0, refilledAt = 0;
        double joinTokens = 0, joinRefilledAt = 0;
    };
    struct Room {
        std::string name, lobby, appVersion;
        int maxPlayers = 0;
        bool open = true, publishUserIds = false;
        std::map<std::string, std::vector<std::uint8_t>, std::less<>> props;
        std::set<std::string, std::less<>> listed;
        std::string secretHash;
        std::bitset<256> masterOnly;
        int nextActor = 1, master = 0;
        std::set<int> reusable;           // departed actors that raised nothing
        std::map<int, ClientId> members;  // by actor, lowest first
    };
    struct CreateArgs {
        std::string name, lobby;
        int maxPlayers = 0;
        std::map<std::string, std::vector<std::uint8_t>, std::less<>> props;
        std::set<std::string, std::less<>> listed;
        bool publishUserIds = false;
        std::bitset<256> masterOnly;
    };
    struct Pending {
        ClientId client = 0;
        bool create = false;
        CreateArgs args;      // create
        std::string roomName; // join
        std::string hash;     // join: the hash checked against, so a room made anew is not let in
        std::string origin;
        double due = 0;       // the answer goes no earlier
        bool computed = false, ok = false;
        std::string result;   // create: the new hash
    };
    struct Failures {
        int count = 0;
        double last = 0;
    };
    struct VectorStream {
        std::vector<std::uint8_t>& out;
        void write(const char* data, std::size_t size) {
            const std::size_t at = out.size();
            out.resize(at + size);
            std::memcpy(out.data() + at, data, size);
        }
    };

    void Dispatch(Client& c, const net_detail::FrameReader& f, bool reliable, double now);
    void OnHello(Client& c, const net_detail::FrameReader& f);
    void OnJoinLobby(Client& c, const net_detail::FrameReader& f);
    void OnCreate(Client& c, const net_detail::FrameReader& f, double now);
    void OnJoin(Client& c, const net_detail::FrameReader& f, double now);
    void OnRaise(Client& c, const net_detail::FrameReader& f, bool reliable);
    void OnSetProperties(Client& c, const net_detail::FrameReader& f);
    void OnSetOpen(Client& c, const net_detail::FrameReader& f);
    void OnClose(Client& c, const net_detail::FrameReader& f);

    bool ReadProps(const net_detail::FrameReader& f, std::uint32_t index,
                   std::map<std::string, std::vector<std::uint8_t>, std::less<>>& out, std::string& why) const;
    void CreateNow(Client& c, CreateArgs args, std::string hash);
    // The join checks that hold for both the first look and after a password check.
    RoomError JoinRefusal(const Client& c, const std::string& name) const;
    void Admit(Client& c, Room& room);
    void Leave(Client& c, bool kicked, bool notify);
    void SendFailure(Client& c, bool create, RoomError code, const std::string& message);
    void LobbyUpdate(const Room& room, bool removed);
    void PackRoomEntry(net_detail::Packer& pk, const Room& room, bool removed) const;
    void PackProps(net_detail::Packer& pk, const Room& room, bool listedOnly) const;
    void Send(const Client& c, const net_detail::Frame& frame, bool reliable = true);
    void Drop(Client& c, DisconnectCause cause);
    void SendStats(const Client& c);
    bool Allowed(Client& c, std::size_t bytes, bool motion, double now);
    bool JoinAllowed(Client& c, double now);
    bool StartSecretJob(Client& c, Pending pending, std::string secret, std::string hash);
    void Answer(Pending p, double now);
    void SendRoomList(Client& c);
    int TakeActor(Room& room);
    double SecretDelay(const std::string& origin, double now) const;
    Client* Find(ClientId id);
    Room* FindRoom(const std::string& name);
    Client* Member(const Room& room, int actor);

    IRoomHost& host_;
    RelayLimits limits_;
    std::string region_;
    ClientId nextClient_ = 1;
    std::uint64_t nextTicket_ = 1;
    std::unordered_map<ClientId, Client> clients_;
    std::map<std::string, Room, std::less<>> rooms_;
    std::unordered_map<std::uint64_t, Pending> pending_;
    std::size_t computing_ = 0;                         // pending jobs not yet done
    std::unordered_map<std::string, int> originJobs_;  // those by origin
    std::unordered_map<std::string, Failures> failures_;
    // Kept between frames so forwarding an event allocates nothing in the steady state.
    msgpack::zone zone_;
    std::vector<int> targets_;
    std::shared_ptr<std::vector<std::uint8_t>> eventFrame_;
    double statsSentAt_ = -1e9;
    int statsOnline_ = -1, statsRooms_ = -1, statsFree_ = -1;
};
