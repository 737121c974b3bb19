// Events through brickmor-relay's server against a raw ENet server that forwards the same packets to
// the others of the sender's group, on the same loopback. Both servers run on their own thread; the
// clients are the same bare ENet hosts for both, driven from the benchmark's thread, and send the same
// bytes (the relay's own raise frame, 100 bytes of content, reliable, to the others), so the rows
// compare the servers alone. Rows: 8 rooms of 8 clients; one room of 2, 8, 16 and 32, a round of one
// message from each (the fan-out round, its time per round fitted against its deliveries: the growth
// exponent); 16 in flight per client for 2 and 16; the round trip at one message in flight for 2 and 16.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/NetCodec.h"
#include "engine/net/detail/EnetGlobal.h"
#include "engine/net/detail/Protocol.h"
#include "engine/net/server/RelayServer.h"

#ifndef BRICKMOR_BUILD_TYPE
#define BRICKMOR_BUILD_TYPE "unknown"
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;
using net_detail::Op;
using net_detail::Packer;

constexpr std::size_t kContentBytes = 100;

// Messages the clients sent to each server in the timed loops, by row: under callgrind
// (--separate-threads=yes), the server thread's instructions over these are its work per message.
std::map<std::string, long> gSent;

template <class Fn> Bytes Pack(Fn&& fill) {
    msgpack::sbuffer buffer;
    Packer pk(buffer);
    fill(pk);
    return Bytes(buffer.data(), buffer.data() + buffer.size());
}

// What every client sends in the timed loops, to both servers.
Bytes RaiseFrame() {
    const NetBytes content = NetCodec::Encode(NetValue(NetBytes(kContentBytes - 3, 7)));
    return Pack([&](Packer& pk) {
        pk.pack_array(6), pk.pack_uint8(std::uint8_t(Op::RaiseEvent));
        pk.pack_uint8(0), pk.pack_uint8(1), pk.pack_uint8(0), pk.pack_array(0);
        net_detail::PackBin(pk, content.data(), content.size());
    });
}

int OpOf(const ENetPacket* p) { return p->dataLength >= 2 && (p->data[0] & 0xf0) == 0x90 ? p->data[1] : -1; }

// Bare ENet clients, one host each, connected one at a time so the raw server's peer slots follow
// their order (its groups are consecutive clients).
class Clients {
public:
    Clients(int count, ENetAddress server, bool relay) : relay_(relay), received(count, 0), ops(count) {
        for (int i = 0; i < count; ++i) {
            hosts_.push_back(enet_host_create(nullptr, 1, 2, 0, 0));
            links_.push_back(enet_host_connect(hosts_[i], &server, 2, 0));
            connected_.push_back(false);
            Until([&] { return connected_[i]; });
        }
    }
    ~Clients() {
        for (ENetHost* h : hosts_) enet_host_destroy(h);
    }
    Clients(const Clients&) = delete;
    Clients& operator=(const Clients&) = delete;

    bool ready() const { return std::all_of(connected_.begin(), connected_.end(), [](bool c) { return c; }); }
    void Send(int i, const Bytes& frame) {
        enet_peer_send(links_[i], 0, enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    void Pump() {
        ENetEvent e;
        for (std::size_t i = 0; i < hosts_.size(); ++i) {
            int r = enet_host_service(hosts_[i], &e, 0);
            while (r > 0) {
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    const int op = OpOf(e.packet);
                    if (!relay_ || op == int(Op::Event)) ++received[i];
                    if (op >= 0) ops[i].push_back(op);
                    enet_packet_destroy(e.packet);
                } else if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    connected_[i] = true;
                }
                r = enet_host_check_events(hosts_[i], &e);
            }
            enet_host_flush(hosts_[i]);
        }
    }
    template <class Done> bool Until(Done done) {
        for (int spin = 0; spin < 200000 && !done(); ++spin) Pump();
        return done();
    }
    bool Saw(int i, Op op) const { return std::find(ops[i].begin(), ops[i].end(), int(op)) != ops[i].end(); }
    long total() const {
        long sum = 0;
        for (long r : received) sum += r;
        return sum;
    }

private:
    bool relay_;
    std::vector<ENetHost*> hosts_;
    std::vector<ENetPeer*> links_;
    std::vector<bool> connected_;

public:
    std::vector<long> received;  // events (relay) or packets (raw) per client
    std::vector<std::vector<int>> ops;
};

// Hello, then each room's first client creates it and the others join.
bool EnterRooms(Clients& clients, int rooms, int perRoom) {
    for (int i = 0; i < rooms * perRoom; ++i) {
        clients.Send(i, Pack([i](Packer& pk) {
            pk.pack_array(4), pk.pack_uint8(std::uint8_t(Op::Hello));
            pk.pack(std::string("bench")), pk.pack("p" + std::to_string(i)), pk.pack(std::string());
        }));
        if (!clients.Until([&] { return clients.Saw(i, Op::Welcome); })) return false;
    }
    for (int r = 0; r < rooms; ++r) {
        const std::string name = "room" + std::to_string(r);
        for (int k = 0; k < perRoom; ++k) {
            const int i = r * perRoom + k;
            clients.Send(i, Pack([&](Packer& pk) {
                if (k == 0) {
                    pk.pack_array(9), pk.pack_uint8(std::uint8_t(Op::CreateRoom));
                    pk.pack(name), pk.pack(std::string()), pk.pack_uint8(0), pk.pack_map(0), pk.pack_array(0);
                    pk.pack(false), pk.pack(std::string()), pk.pack_array(0);
                } else {
                    pk.pack_array(3), pk.pack_uint8(std::uint8_t(Op::JoinRoom)), pk.pack(name), pk.pack(std::string());
                }
            }));
            if (!clients.Until([&] { return clients.Saw(i, Op::JoinedRoom); })) return false;
        }
    }
    return true;
}

// The timed loop, the same for both servers. in_flight 0: the first client's message to the room,
// then the second's answer (items: round trips); else a round of in_flight messages from each client
// (items: deliveries).
void Rounds(benchmark::State& state, Clients& clients, int count, int perRoom, const std::string& server) {
    const Bytes frame = RaiseFrame();
    const int inFlight = int(state.range(2));
    long expected = clients.total();
    for (auto _ : state) {
        if (inFlight == 0) {
            for (int from : {0, 1}) {
                const long before = clients.received[1 - from];
                clients.Send(from, frame);
                clients.Until([&] { return clients.received[1 - from] > before; });
            }
            continue;
        }
        for (int b = 0; b < inFlight; ++b)
            for (int i = 0; i < count; ++i) clients.Send(i, frame);
        expected += long(inFlight) * count * (perRoom - 1);
        clients.Until([&] { return clients.total() >= expected; });
    }
    state.SetItemsProcessed(state.iterations() * (inFlight == 0 ? 1 : long(inFlight) * count * (perRoom - 1)));
    gSent[server + " " + std::to_string(state.range(0)) + "x" + std::to_string(perRoom) + " in flight " +
          std::to_string(inFlight)] += long(state.iterations()) * (inFlight == 0 ? 2 : long(inFlight) * count);
}

ENetAddress Loopback(std::uint16_t port) {
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = port;
    return a;
}

void BM_RelayEvents(benchmark::State& state) {
    const int rooms = int(state.range(0)), perRoom = int(state.range(1)), count = rooms * perRoom;
    RelayServerOptions o;
    o.port = 0;
    o.limits.messagesPerSecond = 1e9;
    o.limits.bytesPerSecond = 1e12;
    RelayServer server(o);
    std::string error;
    if (!server.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::thread serverThread([&] { server.Run(); });
    {
        Clients clients(count, Loopback(server.port()), true);
        if (!clients.ready() || !EnterRooms(clients, rooms, perRoom))
            state.SkipWithError("clients did not reach their rooms");
        else
            Rounds(state, clients, count, perRoom, "brickmor-relay");
    }
    server.Stop();
    serverThread.join();
}

// The raw server: each packet is copied to the other peers of its sender's group.
void BM_RawEnetFanOut(benchmark::State& state) {
    const int perRoom = int(state.range(1)), count = int(state.range(0)) * perRoom;
    net_detail::EnsureEnet();
    ENetAddress address = Loopback(0);
    ENetHost* server = enet_host_create(&address, std::size_t(count) + 8, 2, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(server->socket, &bound);
    std::atomic<bool> stop{false};
    std::thread serverThread([&] {
        std::vector<ENetPeer*> peers;
        ENetEvent e;
        while (!stop) {
            int r = enet_host_service(server, &e, 2);
            while (r > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    e.peer->data = reinterpret_cast<void*>(peers.size());
                    peers.push_back(e.peer);
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    const auto me = reinterpret_cast<std::size_t>(e.peer->data);
                    const std::size_t per = std::size_t(perRoom), group = me / per * per;
                    for (std::size_t p = group; p < group + per && p < peers.size(); ++p) {
                        if (p == me) continue;
                        ENetPacket* copy = enet_packet_create(e.packet->data, e.packet->dataLength, e.packet->flags);
                        enet_peer_send(peers[p], e.channelID, copy);
                    }
                    enet_packet_destroy(e.packet);
                }
                r = enet_host_check_events(server, &e);
            }
            enet_host_flush(server);
        }
    });
    {
        Clients clients(count, Loopback(bound.port), false);
        if (!clients.ready())
            state.SkipWithError("clients did not connect");
        else
            Rounds(state, clients, count, perRoom, "raw ENet");
    }
    stop = true;
    serverThread.join();
    enet_host_destroy(server);
}

// Repeated and interleaved (see main), so a busy machine slows both alike; medians are compared.
void Shapes(benchmark::internal::Benchmark* b) {
    b->Args({8, 8, 1});
    for (int n : {2, 8, 16, 32}) b->Args({1, n, 1});
    for (int n : {2, 16}) b->Args({1, n, 16});
    for (int n : {2, 16}) b->Args({1, n, 0});
    b->ArgNames({"rooms", "per_room", "in_flight"})->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->Repetitions(3);
}
BENCHMARK(BM_RelayEvents)->Apply(Shapes);
BENCHMARK(BM_RawEnetFanOut)->Apply(Shapes);

// Keeps each row's median rate, by server and shape.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            auto it = r.counters.find("items_per_second");
            if (it == r.counters.end()) continue;
            const std::string name = r.run_name.function_name;
            (name.find("Relay") != std::string::npos ? relay : raw)[r.run_name.args] = it->second.value;
        }
    }
    std::map<std::string, double> relay, raw;
};

// The slope of log(seconds per round) over log(deliveries per round), one room of n: n (n - 1).
double GrowthExponent(const std::map<std::string, double>& rates) {
    std::vector<std::pair<double, double>> points;
    for (int n : {2, 8, 16, 32}) {
        auto it = rates.find("rooms:1/per_room:" + std::to_string(n) + "/in_flight:1");
        if (it == rates.end() || it->second <= 0) continue;
        const double deliveries = double(n) * (n - 1);
        points.emplace_back(std::log(deliveries), std::log(deliveries / it->second));
    }
    if (points.size() < 2) return 0;
    double mx = 0, my = 0;
    for (auto& [x, y] : points) mx += x, my += y;
    mx /= double(points.size()), my /= double(points.size());
    double sxy = 0, sxx = 0;
    for (auto& [x, y] : points) sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx);
    return sxx > 0 ? sxy / sxx : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("build type: %s\n", BRICKMOR_BUILD_TYPE);
    for (const auto& [shape, rate] : reporter.relay) {
        const double raw = reporter.raw.count(shape) ? reporter.raw.at(shape) : 0;
        if (shape.find("in_flight:0") != std::string::npos)
            std::printf("%-34s median round trip through brickmor-relay: %6.1f us, raw ENet: %6.1f us, ours / anchor %.2f\n",
                        shape.c_str(), 1e6 / rate, raw > 0 ? 1e6 / raw : 0.0, raw > 0 ? raw / rate : 0.0);
        else
            std::printf("%-34s median deliveries/s through brickmor-relay: %8.0f, raw ENet: %8.0f, ours / anchor %.2f\n",
                        shape.c_str(), rate, raw, raw > 0 ? rate / raw : 0.0);
    }
    for (const auto& [row, sent] : gSent) std::printf("messages sent to %s in the timed loops: %ld\n", row.c_str(), sent);
    std::printf("fan-out round growth exponent (time per round over deliveries): brickmor-relay %.2f, raw ENet %.2f\n",
                GrowthExponent(reporter.relay), GrowthExponent(reporter.raw));
    return 0;
}
