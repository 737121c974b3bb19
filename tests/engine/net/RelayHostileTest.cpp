// brickmor-relay against hostile clients on loopback: raw ENet connections from other loopback
// addresses (127.0.0.N reaches the relay on 127.0.0.1) that read and acknowledge only when the test
// services them. Whatever they do, an honest host and guest still create, join and play.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/NetCodec.h"
#include "engine/net/detail/EnetGlobal.h"
#include "engine/net/detail/Protocol.h"
#include "tests/engine/net/RelayClientFixture.h"

using namespace net_detail;

namespace {

using Bytes = std::vector<std::uint8_t>;

template <class Fn> Bytes Pack(Fn&& fill) {
    msgpack::sbuffer buffer;
    Packer pk(buffer);
    fill(pk);
    return Bytes(buffer.data(), buffer.data() + buffer.size());
}
Bytes Hello(const std::string& nick) {
    return Pack([&](Packer& pk) {
        pk.pack_array(4), pk.pack_uint8(std::uint8_t(Op::Hello));
        pk.pack(std::string("1.0")), pk.pack(nick), pk.pack(std::string());
    });
}
Bytes JoinLobby(const std::string& lobby) {
    return Pack([&](Packer& pk) { pk.pack_array(2), pk.pack_uint8(std::uint8_t(Op::JoinLobby)), pk.pack(lobby); });
}
Bytes JoinRoom(const std::string& name, const std::string& secret) {
    return Pack([&](Packer& pk) {
        pk.pack_array(3), pk.pack_uint8(std::uint8_t(Op::JoinRoom)), pk.pack(name), pk.pack(secret);
    });
}
// Three listed properties of 4,000 bytes each: every lobby notice of this room is about 12 KB.
void PackBigProps(Packer& pk, char fill) {
    pk.pack_map(3);
    for (const char* key : {"a", "b", "c"}) {
        pk.pack(std::string(key));
        const NetBytes value = NetCodec::Encode(NetValue(std::string(4000, fill)));
        PackBin(pk, value.data(), value.size());
    }
}
Bytes CreateBigRoom(const std::string& name, const std::string& lobby) {
    return Pack([&](Packer& pk) {
        pk.pack_array(9), pk.pack_uint8(std::uint8_t(Op::CreateRoom));
        pk.pack(name), pk.pack(lobby), pk.pack_uint8(4);
        PackBigProps(pk, 'x');
        pk.pack_array(3), pk.pack(std::string("a")), pk.pack(std::string("b")), pk.pack(std::string("c"));
        pk.pack(false), pk.pack(std::string()), pk.pack_array(0);
    });
}
Bytes SetBigProps(char fill) {
    return Pack([&](Packer& pk) {
        pk.pack_array(2), pk.pack_uint8(std::uint8_t(Op::SetProperties));
        PackBigProps(pk, fill);
    });
}
// The op of a frame the relay sent ([op, ...] with at most 15 elements).
int OpOf(const Bytes& frame) { return frame.size() >= 2 && (frame[0] & 0xf0) == 0x90 ? frame[1] : -1; }

class RawPeers {
public:
    struct Got {
        std::size_t peer;
        ENetEventType type;
        Bytes data;
        enet_uint32 cause;
    };

    RawPeers(const std::string& from, std::size_t count) {
        net_detail::EnsureEnet();
        ENetAddress bind{};
        enet_address_set_host_ip(&bind, from.c_str());
        host_ = enet_host_create(&bind, count, 2, 0, 0);
    }
    ~RawPeers() {
        if (host_) enet_host_destroy(host_);
    }
    RawPeers(const RawPeers&) = delete;
    RawPeers& operator=(const RawPeers&) = delete;

    // Starts count connections to "ip:port" and services until no more are answered for a while.
    std::size_t Connect(const std::string& address, std::size_t count) {
        ENetAddress to{};
        const auto colon = address.rfind(':');
        enet_address_set_host_ip(&to, address.substr(0, colon).c_str());
        to.port = static_cast<enet_uint16>(std::stoi(address.substr(colon + 1)));
        for (std::size_t i = 0; i < count; ++i) peers_.push_back(enet_host_connect(host_, &to, 2, 0));
        std::size_t connected = 0;
        Service(3.0, [&](const std::vector<Got>& got) {
            connected = std::count_if(got.begin(), got.end(), [](const Got& g) { return g.type == ENET_EVENT_TYPE_CONNECT; });
            return connected == count;
        }, 0.5);
        return connected;
    }
    void Send(std::size_t peer, const Bytes& frame, bool reliable = true) {
        ENetPacket* p = enet_packet_create(frame.data(), frame.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(peers_[peer], reliable ? 0 : 1, p) != 0) enet_packet_destroy(p);
    }
    void SendAll(const Bytes& frame) {
        for (std::size_t i = 0; i < peers_.size(); ++i)
            if (peers_[i]->state == ENET_PEER_STATE_CONNECTED) Send(i, frame);
    }
    // Sends what waits without reading anything: nothing the relay sent is acknowledged.
    void Flush() { enet_host_flush(host_); }
    // Services (reads, acknowledges) until `done` holds, `seconds` pass, or nothing arrives for `quiet`.
    std::vector<Got> Service(double seconds, const std::function<bool(const std::vector<Got>&)>& done = {},
                             double quiet = 1e9) {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        auto last = Clock::now();
        std::vector<Got> got;
        ENetEvent e;
        while (Clock::now() < end && !(done && done(got)) &&
               std::chrono::duration<double>(Clock::now() - last).count() < quiet) {
            while (enet_host_service(host_, &e, 5) > 0) {
                last = Clock::now();
                const std::size_t index = std::find(peers_.begin(), peers_.end(), e.peer) - peers_.begin();
                Got g{index, e.type, {}, e.data};
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    g.data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
                    enet_packet_destroy(e.packet);
                }
                got.push_back(std::move(g));
            }
        }
        return got;
    }

private:
    ENetHost* host_ = nullptr;
    std::vector<ENetPeer*> peers_;
};

class RelayHostile : public RelayClientFixture {
protected:
    RelayHostile() : RelayClientFixture("relay-hostile-") {}

    // An honest host and guest: the host creates (with secret or "-"), the guest joins and both
    // exchange events.
    void HonestPlay(const std::string& room, const std::string& secret = "-") {
        ChildProcess& host = Client("host");
        ChildProcess& guest = Client("guest");
        ASSERT_NO_FATAL_FAILURE(CreateAndJoin(host, guest, room, secret));
        host.Send("raise 12 others 41 reliable");
        EXPECT_EQ(guest.WaitFor("event 12"), "event 12 from 1 value 41");
        guest.Send("raise 12 others 42 reliable");
        EXPECT_EQ(host.WaitFor("event 12"), "event 12 from 2 value 42");
    }
    static long Count(const std::vector<RawPeers::Got>& got, Op op) {
        return std::count_if(got.begin(), got.end(), [&](const RawPeers::Got& g) { return OpOf(g.data) == int(op); });
    }
};

TEST_F(RelayHostile, AClientThatNeverAcknowledgesGetsOneRoomListAtATime) {
    RawPeers hostile("127.0.0.2", 1);
    ASSERT_EQ(hostile.Connect(address, 1), 1u);
    hostile.Send(0, Hello("h"));
    const auto welcome = hostile.Service(5, [](const auto& got) { return Count(got, Op::Welcome) > 0; });
    ASSERT_EQ(Count(welcome, Op::Welcome), 1);
    for (int i = 0; i < 300; ++i) hostile.Send(0, JoinLobby("quiet"));
    hostile.Flush();
    HonestPlay("game");  // meanwhile nothing of the hostile's is read or acknowledged
    const auto got = hostile.Service(5, [](const auto& g) { return Count(g, Op::JoinedLobby) == 300; }, 0.5);
    const auto more = hostile.Service(0.3);
    EXPECT_EQ(Count(got, Op::JoinedLobby), 300);
    EXPECT_EQ(Count(got, Op::RoomList) + Count(more, Op::RoomList), 2)
        << "the list in flight, then the newest once it was acknowledged";
}

class RelayHostileQueue : public RelayHostile {
protected:
    RelayHostileQueue() { relayArgs = {"--max-queued-bytes", "300000"}; }
};

TEST_F(RelayHostileQueue, AClientPastItsQueuedBytesIsDroppedAndTheOthersPlayOn) {
    RawPeers lister("127.0.0.3", 1);
    ASSERT_EQ(lister.Connect(address, 1), 1u);
    lister.Send(0, Hello("l"));
    lister.Send(0, CreateBigRoom("big", "loud"));
    ASSERT_EQ(Count(lister.Service(5, [](const auto& g) { return Count(g, Op::JoinedRoom) > 0; }), Op::JoinedRoom), 1);

    RawPeers hostile("127.0.0.2", 1);
    ASSERT_EQ(hostile.Connect(address, 1), 1u);
    hostile.Send(0, Hello("h"));
    hostile.Service(5, [](const auto& got) { return Count(got, Op::Welcome) > 0; });
    hostile.Send(0, JoinLobby("loud"));
    hostile.Flush();
    // Each change of a listed property sends the lobby a 12 KB notice the hostile never acknowledges.
    for (int i = 0; i < 60; ++i) {
        lister.Send(0, SetBigProps(char('a' + i % 26)));
        lister.Service(0.01);
    }
    EXPECT_NE(relay->WaitFor("[Warning] relay: dropped client "), "");
    HonestPlay("game");
}

TEST_F(RelayHostile, ChurnTakesNoActorNumbersAndMeetsTheJoinLimit) {
    ChildProcess& host = Client("host");
    ChildProcess& churner = Client("churner");
    host.Send("create game 4 - -");
    ASSERT_EQ(host.WaitFor("joined"), "joined actor 1");
    int joined = 0, refused = 0;
    for (int i = 0; i < 40; ++i) {
        churner.Send("join game -");
        const std::string answer = churner.WaitFor("join");
        if (answer == "join failed 6") {
            ++refused;
            continue;
        }
        ASSERT_EQ(answer, "joined actor 2") << "a number that raised nothing comes back";
        ++joined;
        churner.Send("leave");
        ASSERT_EQ(churner.WaitFor("left"), "left");
    }
    EXPECT_GE(joined, 8);
    EXPECT_GT(refused, 0) << "forty joins in well under the time the limit allows";
    ChildProcess& guest = Client("guest");
    guest.Send("join game -");
    ASSERT_EQ(guest.WaitFor("joined"), "joined actor 2");
    host.Send("raise 12 others 5 reliable");
    EXPECT_EQ(guest.WaitFor("event 12"), "event 12 from 1 value 5");
}

// Hashing slow enough (tens of ms) that password jobs pile up behind the two workers.
class RelayHostileHashing : public RelayHostile {
protected:
    RelayHostileHashing() { relayArgs = {"--hash-ops", "3", "--hash-mem-kib", "32768"}; }
};

TEST_F(RelayHostileHashing, APasswordFloodLeavesTheHonestJoinItsTurn) {
    ChildProcess& host = Client("host");
    host.Send("create locked 4 salt01pw -");
    ASSERT_EQ(host.WaitFor("joined"), "joined actor 1");
    // 80 wrong guesses from two addresses: more than all password slots together.
    RawPeers first("127.0.0.2", 40), second("127.0.0.3", 40);
    ASSERT_EQ(first.Connect(address, 40), 40u);
    ASSERT_EQ(second.Connect(address, 40), 40u);
    for (RawPeers* p : {&first, &second}) {
        p->SendAll(Hello("guess"));
        p->SendAll(JoinRoom("locked", "salt01wrong"));
        p->Flush();
    }
    std::vector<RawPeers::Got> answers;
    for (int i = 0; i < 20; ++i)
        for (RawPeers* p : {&first, &second})
            for (auto& g : p->Service(0.01)) answers.push_back(std::move(g));
    ChildProcess& guest = Client("guest");
    guest.Send("join locked salt01pw");
    EXPECT_EQ(guest.WaitFor("join"), "joined actor 2");
    EXPECT_GT(Count(answers, Op::JoinFailed), 40) << "most guesses are refused as busy at once";
}

class RelayHostileCrowd : public RelayHostile {
protected:
    RelayHostileCrowd() { relayArgs = {"--max-clients", "48", "--max-clients-per-address", "16"}; }
};

TEST_F(RelayHostileCrowd, OneAddressTakesOnlyItsShareOfConnections) {
    RawPeers flood("127.0.0.2", 60);
    EXPECT_EQ(flood.Connect(address, 60), 16u);
    HonestPlay("game");
}

}  // namespace
