// Events per second through brickmor-relay's server against a raw ENet fan-out server that forwards
// the same packets to the same peers on the same loopback; both servers run on their own thread. A
// round: every client sends one reliable event (100-byte content) to the others of its room. Rows:
// 8 rooms of 8 clients, and one room of 2, 8, 16 and 32 (the fan-out round, whose time per round is
// fitted against the deliveries it makes: the growth exponent), 16 in flight per client for 2 and 16, and
// the round trip at one message in flight for 2 and 16.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "engine/net/EnetTransport.h"
#include "engine/net/RealtimeClient.h"
#include "engine/net/RealtimeListener.h"
#include "engine/net/server/RelayServer.h"

#ifndef BRICKMOR_BUILD_TYPE
#define BRICKMOR_BUILD_TYPE "unknown"
#endif

namespace {

constexpr std::size_t kContentBytes = 100;

class Counter : public RealtimeListener {
public:
    void OnEvent(const NetEvent&) override { ++received; }
    void OnJoinedRoom() override { joined = true; }
    long received = 0;
    bool joined = false;
};

void BM_RelayEvents(benchmark::State& state) {
    const int kRooms = int(state.range(0)), kPerRoom = int(state.range(1)), kClients = kRooms * kPerRoom;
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
    const std::string address = "127.0.0.1:" + std::to_string(server.port());

    std::vector<std::unique_ptr<RealtimeClient>> clients;
    std::vector<Counter> counters(kClients);
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<RealtimeClient>(std::make_unique<EnetTransport>()));
        clients[i]->NickName = "p" + std::to_string(i);
        clients[i]->SetListener(&counters[i]);
        clients[i]->Connect(address, "bench");
    }
    auto serviceAll = [&] {
        for (auto& c : clients) c->Service();
    };
    auto until = [&](auto done) {
        for (int spin = 0; spin < 200000 && !done(); ++spin) serviceAll();
        return done();
    };
    bool ready = until([&] {
        for (auto& c : clients)
            if (!c->IsConnectedAndReady()) return false;
        return true;
    });
    for (int r = 0; ready && r < kRooms; ++r) {
        RealtimeClient& host = *clients[r * kPerRoom];
        host.CreateRoom("room" + std::to_string(r), {}, "");
        ready = until([&] { return host.InRoom(); });
        for (int k = 1; k < kPerRoom && ready; ++k) {
            clients[r * kPerRoom + k]->JoinRoom("room" + std::to_string(r));
            ready = until([&] { return clients[r * kPerRoom + k]->InRoom(); });
        }
    }
    if (!ready) {
        state.SkipWithError("clients did not reach their rooms");
    } else {
        const NetValue content(NetBytes(kContentBytes - 3, 7));  // 100 bytes as encoded content
        long expected = 0;
        for (auto& c : counters) expected += c.received;
        const bool pingPong = state.range(2) == 0;
        const int burst = std::max<int>(1, int(state.range(2)));
        for (auto _ : state) {
            if (pingPong) {
                // One message in flight: the first client's to the room, then the second's answer.
                for (int from : {0, 1}) {
                    const long before = counters[1 - from].received;
                    clients[from]->RaiseEvent(1, content, {}, SendMode::Reliable);
                    until([&] { return counters[1 - from].received > before; });
                }
                continue;
            }
            for (int b = 0; b < burst; ++b)
                for (auto& c : clients) c->RaiseEvent(1, content, {}, SendMode::Reliable);
            expected += long(burst) * kClients * (kPerRoom - 1);
            until([&] {
                long got = 0;
                for (auto& c : counters) got += c.received;
                return got >= expected;
            });
        }
        state.SetItemsProcessed(state.iterations() * (pingPong ? 1 : burst * kClients * (kPerRoom - 1)));
    }
    clients.clear();
    server.Stop();
    serverThread.join();
}

// The raw server: each packet is copied to the other peers of its sender's group of 8.
void BM_RawEnetFanOut(benchmark::State& state) {
    const int kPerRoom = int(state.range(1)), kClients = int(state.range(0)) * kPerRoom;
    enet_initialize();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* server = enet_host_create(&address, kClients + 8, 2, 0, 0);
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
                    const std::size_t per = std::size_t(kPerRoom), group = me / per * per;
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

    std::vector<ENetHost*> hosts;
    std::vector<ENetPeer*> links;
    std::vector<long> received(kClients, 0);
    std::vector<bool> connected(kClients, false);
    bound.host = address.host;
    auto pump = [&] {
        ENetEvent e;
        for (std::size_t i = 0; i < hosts.size(); ++i) {
            int r = enet_host_service(hosts[i], &e, 0);
            while (r > 0) {
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    ++received[i];
                    enet_packet_destroy(e.packet);
                } else if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    connected[i] = true;
                }
                r = enet_host_check_events(hosts[i], &e);
            }
            enet_host_flush(hosts[i]);
        }
    };
    // Connect one at a time so peer slots follow the client order (groups of 8).
    for (int i = 0; i < kClients; ++i) {
        hosts.push_back(enet_host_create(nullptr, 1, 2, 0, 0));
        links.push_back(enet_host_connect(hosts[i], &bound, 2, 0));
        for (int spin = 0; spin < 200000 && !connected[i]; ++spin) pump();
    }
    // Same wire size as the relay's event frame.
    std::vector<std::uint8_t> payload(kContentBytes + 8, 7);
    long expected = 0;
    const bool pingPong = state.range(2) == 0;
    const int burst = std::max<int>(1, int(state.range(2)));
    auto send = [&](int i) {
        enet_peer_send(links[i], 0, enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
    };
    for (auto _ : state) {
        if (pingPong) {
            for (int from : {0, 1}) {
                const long before = received[1 - from];
                send(from);
                for (int spin = 0; spin < 200000 && received[1 - from] <= before; ++spin) pump();
            }
            continue;
        }
        for (int b = 0; b < burst; ++b)
            for (int i = 0; i < kClients; ++i) send(i);
        expected += long(burst) * kClients * (kPerRoom - 1);
        for (int spin = 0; spin < 200000; ++spin) {
            pump();
            long got = 0;
            for (long r : received) got += r;
            if (got >= expected) break;
        }
    }
    state.SetItemsProcessed(state.iterations() * (pingPong ? 1 : burst * kClients * (kPerRoom - 1)));
    for (auto* h : hosts) enet_host_destroy(h);
    stop = true;
    serverThread.join();
    enet_host_destroy(server);
}

// Repeated and interleaved (see main), so a busy machine slows both alike; medians are compared.
// in_flight: each client's messages per round (items: deliveries); 0 is the round trip at one message
// in flight in the room (items: round trips).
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
            const std::string shape = r.run_name.args;
            (name.find("Relay") != std::string::npos ? relay : raw)[shape] = it->second.value;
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
    std::printf("fan-out round growth exponent (time per round over deliveries): brickmor-relay %.2f, raw ENet %.2f\n",
                GrowthExponent(reporter.relay), GrowthExponent(reporter.raw));
    return 0;
}
