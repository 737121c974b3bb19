// Events per second through brickmor-relay's server (8 rooms of 8 clients, each event to the 7
// others, reliable, 100-byte content) against a raw ENet fan-out server that forwards the same
// packets to the same peers on the same loopback. Both servers run on their own thread.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "BenchNet.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/RealtimeClient.h"
#include "engine/net/RealtimeListener.h"
#include "engine/net/server/RelayServer.h"

#ifndef BRICKMOR_BUILD_TYPE
// Lets the code compile when the build passes no type; main then prints "unknown" above the rates.
#define BRICKMOR_BUILD_TYPE "unknown"
#endif

namespace {

// 8 rooms of 8 make 64 clients. One round is 64 sends, each delivered to 7 others: 448 deliveries.
constexpr int kRooms = 8, kPerRoom = 8, kClients = kRooms * kPerRoom;
constexpr std::size_t kContentBytes = 100;

// Counts deliveries for one client. The fields are plain, not atomic, because the benchmark reads
// them on the same thread that calls Service().
class Counter : public RealtimeListener {
public:
    void OnEvent(const NetEvent&) override { ++received; }
    void OnJoinedRoom() override { joined = true; }
    long received = 0;
    bool joined = false;
};

// Runs in lockstep: every client raises one event, then all are serviced until the whole round has
// arrived, so the rate includes the wait for the slowest delivery of each round.
void BM_RelayEvents(benchmark::State& state) {
    benchnet::RunningRelay relay(state);
    if (!relay.ok()) return;
    const std::string address = relay.address();

    std::vector<std::unique_ptr<RealtimeClient>> clients;
    // Sized once and never grown, because each client is given the address of its element; a
    // reallocation would leave those listeners dangling.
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
    // Bounded by passes, not by time, so a lost connection cannot hang the run. done() is asked
    // once more at the end, so a condition met on the very last pass still counts.
    auto until = [&](auto done) {
        for (int spin = 0; spin < 200000 && !done(); ++spin) serviceAll();
        return done();
    };
    bool ready = until([&] {
        for (auto& c : clients)
            if (!c->IsConnectedAndReady()) return false;
        return true;
    });
    // A room must exist before anyone can join it by name, so the host waits to be inside before
    // its guests follow one by one. For r = 2 the host is client 16 and the guests are 17 to 23.
    // The first failure clears ready and ends both loops.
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
        // The content is 97 bytes of value 7; the 3 bytes taken off are for what the encoding
        // adds.
        const NetValue content(NetBytes(kContentBytes - 3, 7));  // 100 bytes as encoded content
        // Starts from what has already arrived, so events received during setup are not mistaken
        // for deliveries of the first round.
        long expected = 0;
        for (auto& c : counters) expected += c.received;
        for (auto _ : state) {
            for (auto& c : clients) c->RaiseEvent(1, content, {}, SendMode::Reliable);
            expected += long(kClients) * (kPerRoom - 1);
            // Both totals are cumulative and never reset: after the first round the target is 448
            // above the start, after the second 896.
            until([&] {
                long got = 0;
                for (auto& c : counters) got += c.received;
                return got >= expected;
            });
        }
        // Items are deliveries, not sends: 448 per iteration, the same figure the raw benchmark
        // reports.
        state.SetItemsProcessed(state.iterations() * kClients * (kPerRoom - 1));
    }
    // counters is declared after clients and would be destroyed first, so the clients are dropped
    // here while their listeners still exist and the relay is still running.
    clients.clear();
}

// The raw server: each packet is copied to the other peers of its sender's group of 8.
void BM_RawEnetFanOut(benchmark::State& state) {
    enet_initialize();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    // Port 0 lets the system pick a free one; the real number is read back from the socket below,
    // for the clients to connect to.
    address.port = 0;
    // 72 peer slots, 8 more than there are clients, two channels, and no bandwidth limit in either
    // direction.
    ENetHost* server = enet_host_create(&address, kClients + 8, 2, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(server->socket, &bound);
    std::atomic<bool> stop{false};
    // An ENet host must not be used from two threads at once, so while this thread runs it alone
    // touches server; the benchmark thread only sets stop.
    std::thread serverThread([&] {
        std::vector<ENetPeer*> peers;
        ENetEvent e;
        while (!stop) {
            // The 2 ms wait keeps the loop from spinning when idle and bounds how long stop can go
            // unnoticed. Events already queued are then drained without waiting again.
            int r = enet_host_service(server, &e, 2);
            while (r > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    // The peer's arrival number is kept in its data pointer as a plain integer,
                    // never dereferenced, and is read back on each receive to find its group.
                    e.peer->data = reinterpret_cast<void*>(peers.size());
                    peers.push_back(e.peer);
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    const auto me = reinterpret_cast<std::size_t>(e.peer->data);
                    // Integer division rounds down to the first member of the group: peer 19 gives
                    // 19 / 8 * 8 = 16, so the packet goes to peers 16 to 23 except 19.
                    const std::size_t group = me / kPerRoom * kPerRoom;
                    for (std::size_t p = group; p < group + kPerRoom && p < peers.size(); ++p) {
                        if (p == me) continue;
                        // Each receiver gets a packet of its own, which ENet owns once it is
                        // queued. Copying the flags keeps a reliable packet reliable on the second
                        // hop.
                        ENetPacket* copy = enet_packet_create(e.packet->data, e.packet->dataLength, e.packet->flags);
                        enet_peer_send(peers[p], e.channelID, copy);
                    }
                    // A received packet belongs to the receiver, so it is freed here once all the
                    // copies are made.
                    enet_packet_destroy(e.packet);
                }
                r = enet_host_check_events(server, &e);
            }
            // Sends the queued copies now instead of leaving them for the next service call.
            enet_host_flush(server);
        }
    });

    std::vector<ENetHost*> hosts;
    std::vector<ENetPeer*> links;
    std::vector<long> received(kClients, 0);
    std::vector<bool> connected(kClients, false);
    // Only the port is taken from the socket query; the host is set to the loopback address the
    // server was bound to.
    bound.host = address.host;
    // One non-blocking pass over all client hosts. Index i ties a host to its received and
    // connected entries, so hosts must be added in client order.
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
        // This only starts the handshake; the pump calls below carry it through.
        links.push_back(enet_host_connect(hosts[i], &bound, 2, 0));
        for (int spin = 0; spin < 200000 && !connected[i]; ++spin) pump();
    }
    // Same wire size as the relay's event frame.
    std::vector<std::uint8_t> payload(kContentBytes + 8, 7);
    long expected = 0;
    for (auto _ : state) {
        for (int i = 0; i < kClients; ++i)
            enet_peer_send(links[i], 0, enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
        expected += long(kClients) * (kPerRoom - 1);
        // The same limit of 200,000 passes and the same cumulative target as in the relay
        // benchmark, so both wait for a round in the same way.
        for (int spin = 0; spin < 200000; ++spin) {
            pump();
            long got = 0;
            for (long r : received) got += r;
            if (got >= expected) break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kClients * (kPerRoom - 1));
    for (auto* h : hosts) enet_host_destroy(h);
    // The thread has to be joined before the host it services is destroyed.
    stop = true;
    serverThread.join();
    enet_host_destroy(server);
}

// Repeated and interleaved (see main), so a busy machine slows both alike; medians are compared.
BENCHMARK(BM_RelayEvents)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->Repetitions(5);
// Real time is needed because much of the work happens on the server's thread, which the CPU time
// of this one would miss. The five repetitions yield the median that the reporter picks up.
BENCHMARK(BM_RawEnetFanOut)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->Repetitions(5);

// Prints the two rates side by side with their ratio and our own build type.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The normal console output is kept; the medians are only picked out on the side.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            auto it = r.counters.find("items_per_second");
            // A run that set no item count has no such counter and is passed over, leaving its
            // rate at 0.
            if (it == r.counters.end()) continue;
            (r.benchmark_name().find("Relay") != std::string::npos ? relay : raw) = it->second.value;
        }
    }
    // Stay 0 when a benchmark was filtered out or failed; main checks raw before dividing by it.
    double relay = 0, raw = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Placed right after the program name, so the same flag given on the command line comes later
    // and wins.
    args.insert(args.begin() + 1, interleave);
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("build type: %s\n", BRICKMOR_BUILD_TYPE);
    std::printf("median events/s through brickmor-relay: %.0f, through raw ENet fan-out: %.0f, ratio %.2f\n", reporter.relay,
                reporter.raw, reporter.raw > 0 ? reporter.relay / reporter.raw : 0.0);
    return 0;
}
