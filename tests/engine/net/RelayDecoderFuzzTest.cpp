#include <gtest/gtest.h>

#include <random>

#include "engine/net/NetCodec.h"
#include "engine/net/NetHub.h"
#include "engine/net/RealtimeClient.h"
#include "engine/net/detail/Protocol.h"
#include "engine/platform/Debug.h"
#include "tests/engine/net/RecordingListener.h"

namespace {

// Records what a real client sends, to mutate later.
class TapTransport final : public INetTransport {
public:
    TapTransport(std::unique_ptr<INetTransport> inner, std::vector<std::vector<std::uint8_t>>& log)
        : inner_(std::move(inner)), log_(log) {}
    bool Connect(const std::string& a) override { return inner_->Connect(a); }
    void Send(const std::vector<std::uint8_t>& f, bool reliable) override {
        log_.push_back(f);
        inner_->Send(f, reliable);
    }
    void Disconnect() override { inner_->Disconnect(); }
    void Poll(std::vector<TransportEvent>& out) override { inner_->Poll(out); }

private:
    std::unique_ptr<INetTransport> inner_;
    std::vector<std::vector<std::uint8_t>>& log_;
};

// A random MessagePack value of bounded depth: the decoder's shapes, but wrong types and sizes.
void RandomValue(net_detail::Packer& pk, std::mt19937& rng, int depth) {
    switch (rng() % (depth > 2 ? 6 : 9)) {
    case 0: pk.pack(int(rng() % 300) - 20); break;
    case 1: pk.pack(std::string(rng() % 40, char('a' + rng() % 26))); break;
    case 2: pk.pack_nil(); break;
    case 3: pk.pack(bool(rng() % 2)); break;
    case 4: {
        std::vector<std::uint8_t> bytes(rng() % 24);
        for (auto& b : bytes) b = std::uint8_t(rng());
        net_detail::PackBin(pk, bytes.data(), bytes.size());
        break;
    }
    case 5: pk.pack(std::int64_t(rng()) << 33); break;
    case 6: {
        const auto n = rng() % 6;
        pk.pack_array(n);
        for (unsigned i = 0; i < n; ++i) RandomValue(pk, rng, depth + 1);
        break;
    }
    case 7: {
        const auto n = rng() % 4;
        pk.pack_map(n);
        for (unsigned i = 0; i < n; ++i) {
            RandomValue(pk, rng, depth + 1);
            RandomValue(pk, rng, depth + 1);
        }
        break;
    }
    default: {
        const NetBytes content = NetCodec::Encode(NetValue(std::int32_t(rng())));
        net_detail::PackBin(pk, content.data(), content.size());
    }
    }
}

std::vector<std::uint8_t> Fuzzed(std::mt19937& rng, const std::vector<std::vector<std::uint8_t>>& corpus) {
    std::vector<std::uint8_t> frame;
    switch (rng() % 3) {
    case 0:  // random bytes
        frame.resize(rng() % 64);
        for (auto& b : frame) b = std::uint8_t(rng());
        break;
    case 1: {  // a real frame, mutated
        frame = corpus[rng() % corpus.size()];
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits && !frame.empty(); ++e) {
            const std::size_t at = rng() % frame.size();
            switch (rng() % 4) {
            case 0: frame[at] = std::uint8_t(rng()); break;
            case 1: frame.resize(at); break;
            case 2: frame.insert(frame.begin() + long(at), std::uint8_t(rng())); break;
            default: frame[at] ^= std::uint8_t(1u << (rng() % 8)); break;
            }
        }
        break;
    }
    default: {  // a well-formed array with a real op and random elements
        msgpack::sbuffer buffer;
        net_detail::Packer pk(buffer);
        const auto n = 1 + rng() % 9;
        pk.pack_array(n);
        pk.pack(int(1 + rng() % 9));
        for (unsigned i = 1; i < n; ++i) RandomValue(pk, rng, 1);
        frame.assign(buffer.data(), buffer.data() + buffer.size());
    }
    }
    return frame;
}

TEST(RelayDecoderFuzz, RandomAndMutatedFramesNeverStopTheServer) {
    Debug::SetStderrEnabled(false);
    NetHub hub;
    std::vector<std::vector<std::uint8_t>> corpus;
    RealtimeClient host(std::make_unique<TapTransport>(hub.CreateTransport(), corpus));
    RealtimeClient guest(hub.CreateTransport());
    RecordingListener hostLog(&host), guestLog(&guest);
    host.SetListener(&hostLog);
    guest.SetListener(&guestLog);
    host.Connect("hub", "1.0");
    guest.Connect("hub", "1.0");
    hub.Pump({&host, &guest});
    RoomOptions options;
    options.CustomRoomProperties = {{"mapname", NetValue("Island")}};
    options.CustomRoomPropertiesForLobby = {"mapname"};
    host.CreateRoom("r", options, "L");
    hub.Pump({&host, &guest});
    guest.JoinRoom("r");
    hub.Pump({&host, &guest});
    host.RaiseEvent(5, NetValue(NetArray{NetValue("x"), NetValue(Vector3(1, 2, 3))}), {}, SendMode::Reliable);
    host.SetRoomProperties({{"started", NetValue(true)}});
    host.SetOpen(false);
    host.SetOpen(true);
    host.CloseConnection(7);
    hub.Pump({&host, &guest});
    ASSERT_GT(corpus.size(), 6u);

    std::mt19937 rng(20261230);
    std::unique_ptr<INetTransport> raw;
    int drops = 0;
    auto reconnect = [&] {
        raw = hub.CreateTransport();
        raw->Connect("hub");
        hub.Step();
        std::vector<TransportEvent> ignored;
        raw->Poll(ignored);
        if (rng() % 2) raw->Send(corpus[0], true);  // hello first, half of the time
    };
    reconnect();
    for (int i = 0; i < 3000; ++i) {
        raw->Send(Fuzzed(rng, corpus), rng() % 2);
        if (i % 8 != 7) continue;
        hub.Step();
        host.Service();
        guest.Service();
        std::vector<TransportEvent> events;
        raw->Poll(events);
        for (const auto& e : events)
            if (e.kind == TransportEvent::Kind::Disconnected) {
                ++drops;
                reconnect();
                break;
            }
    }
    hub.Pump({&host, &guest});
    EXPECT_GT(drops, 100) << "bad frames drop their client";

    // The good clients are still served.
    ASSERT_TRUE(host.InRoom());
    ASSERT_TRUE(guest.InRoom());
    guestLog.events.clear();
    host.RaiseEvent(6, NetValue("still here"), {}, SendMode::Reliable);
    hub.Pump({&host, &guest});
    ASSERT_FALSE(guestLog.events.empty());
    EXPECT_EQ(guestLog.events.back().Code, 6);
    EXPECT_EQ(guestLog.events.back().Sender, host.LocalActor());
    EXPECT_TRUE(host.IsMasterClient());
    Debug::SetStderrEnabled(true);
}

}  // namespace
