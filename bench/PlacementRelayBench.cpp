// One placement from a host to a guest through brickmor-relay's server on loopback: the host's
// block-created event (code 25, the content the game sends) raised, relayed, decoded and handled by
// the guest's block-created processor, which puts the block on the guest's ground; against a raw
// ENet server that passes the same number of bytes from one peer to the other.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "BenchNet.h"
#include "BenchRatios.h"
#include "app/BuildScene.h"
#include "core/Root.h"
#include "core/util/Guid.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetCodec.h"
#include "engine/net/RealtimeClient.h"
#include "engine/net/RealtimeListener.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "online/replication/OnlineReplication.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSettings.h"
#include "saves/SaveManager.h"

namespace {

using M = OnlinePlayManager;

// The block-created content of a cube at `cell` on `root`, as the game raises it.
NetValue Placement(const std::string& root, int cell) {
    const Point at{(cell % 100) * 2 - 100, 1, (cell / 100 % 100) * 2 - 100};
    return NetValue(NetArray{root, Guid::NewGuid().ToString(), static_cast<int32_t>(ItemType::Cube),
                             Root::LocalPositionFromPoint(at), Quaternion::identity, true,
                             NetStringArray{Guid::NewGuid().ToString()}, "", "", ""});
}

void BM_PlacementThroughTheRelay(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    benchnet::RunningRelay relay(state);
    if (!relay.ok()) return;
    OnlineSettings::ServiceAddress = relay.address();

    // The guest: the program's build scene (no demo), its session in the host's room.
    Engine::Reset();
    OnlinePlayManager::ClearRegistrations();
    OnlineReplication::Register();
    SaveManager::Instance().LoadAfterScene = true;
    BuildScene::Register();
    SceneManager::LoadScene(BuildScene::kName);
    Engine::Step(0.02f);
    Root* ground = SaveManager::Instance().GroundRoot.get();
    RealtimeClient host(std::make_unique<EnetTransport>());
    host.NickName = "host";
    M* guest = GameObject::Create("OnlinePlayManager")->AddComponent<M>();
    long handled = 0;
    guest->Processors[M::MultiblockCreatedEvent] =
        std::make_unique<benchnet::CountingProcessor>(std::move(guest->Processors[M::MultiblockCreatedEvent]), handled);
    auto pump = [&] {
        host.Service();
        if (RealtimeClient* c = guest->Client()) c->Service();
    };
    auto until = [&](auto done) {
        for (int spin = 0; spin < 200000 && !done(); ++spin) pump();
        return done();
    };
    host.Connect(OnlineSettings::ServiceAddress, OnlineSettings::AppVersion);
    bool ready = until([&] { return host.IsConnectedAndReady(); });
    if (ready) host.CreateRoom("r", {}, "onlineplaylobby");
    ready = ready && until([&] { return host.InRoom(); });
    if (ready) guest->Connect("guest");
    ready = ready && until([&] { return guest->Client() && guest->Client()->IsConnectedAndReady(); });
    if (ready) guest->Client()->JoinRoom("r");
    ready = ready && until([&] { return guest->Client()->InRoom(); });
    if (!ready || !ground) {
        state.SkipWithError("the two players did not meet in a room");
    } else {
        guest->ChangeState(OnlinePlayState::NotConnected, EventArgs::None());  // no session state acts
        const std::string rootGuid = ground->GUID.ToString();
        int cell = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const NetValue content = Placement(rootGuid, cell++);
            const long before = handled;
            state.ResumeTiming();
            host.RaiseEvent(M::MultiblockCreatedEvent, content, {}, SendMode::Reliable);
            if (!until([&] { return handled > before; })) {
                state.SkipWithError("a placement did not arrive");
                break;
            }
        }
    }
    host.Disconnect();
    Engine::Reset();
    SaveManager::Instance().LoadAfterScene = false;
}

// The anchor: a raw ENet server hands each packet of one peer to the other, the bytes of the frame
// the relay carries for a placement.
void BM_RawEnetPassOn(benchmark::State& state) {
    enet_initialize();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* server = enet_host_create(&address, 4, 2, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(server->socket, &bound);
    std::atomic<bool> stop{false};
    std::thread serverThread([&] {
        std::vector<ENetPeer*> peers;
        ENetEvent e;
        while (!stop) {
            int r = enet_host_service(server, &e, 1);
            while (r > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    peers.push_back(e.peer);
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    for (ENetPeer* p : peers)
                        if (p != e.peer)
                            enet_peer_send(p, e.channelID,
                                           enet_packet_create(e.packet->data, e.packet->dataLength, e.packet->flags));
                    enet_packet_destroy(e.packet);
                }
                r = enet_host_check_events(server, &e);
            }
            enet_host_flush(server);
        }
    });
    ENetHost* a = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetHost* b = enet_host_create(nullptr, 1, 2, 0, 0);
    bound.host = address.host;
    long received = 0;
    int connected = 0;
    auto pump = [&] {
        for (ENetHost* h : {a, b}) {
            ENetEvent e;
            int r = enet_host_service(h, &e, 0);
            while (r > 0) {
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    ++received;
                    enet_packet_destroy(e.packet);
                } else if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    ++connected;
                }
                r = enet_host_check_events(h, &e);
            }
            enet_host_flush(h);
        }
    };
    ENetPeer* fromA = enet_host_connect(a, &bound, 2, 0);
    for (int spin = 0; spin < 200000 && connected < 1; ++spin) pump();
    enet_host_connect(b, &bound, 2, 0);
    for (int spin = 0; spin < 200000 && connected < 2; ++spin) pump();
    // The placement's encoded content and the event frame around it.
    const std::vector<std::uint8_t> payload(NetCodec::Encode(Placement(Guid::NewGuid().ToString(), 0)).size() + 8, 7);
    for (auto _ : state) {
        const long before = received;
        enet_peer_send(fromA, 0, enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
        for (int spin = 0; spin < 200000 && received == before; ++spin) pump();
        if (received == before) {
            state.SkipWithError("a packet did not arrive");
            break;
        }
    }
    enet_host_destroy(a);
    enet_host_destroy(b);
    stop = true;
    serverThread.join();
    enet_host_destroy(server);
}

}  // namespace

// BRICKMOR_BENCH_ITERATIONS sets the placements of each (2,000): two counts under callgrind give the
// instructions of one placement without the set-up's.
int main(int argc, char** argv) {
    const char* count = std::getenv("BRICKMOR_BENCH_ITERATIONS");
    const long iterations = count ? std::atol(count) : 2000;
    benchmark::RegisterBenchmark("BM_PlacementThroughTheRelay", BM_PlacementThroughTheRelay)
        ->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(iterations);
    benchmark::RegisterBenchmark("BM_RawEnetPassOn", BM_RawEnetPassOn)
        ->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(iterations);
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("a placement from host to guest through the relay, against raw ENet passing the same bytes on:\n");
    reporter.PrintRatio("host raise -> relay -> guest's block-created handler vs raw ENet", "BM_PlacementThroughTheRelay",
                        "BM_RawEnetPassOn", false);
    return 0;
}
