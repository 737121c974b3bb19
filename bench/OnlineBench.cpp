// 1,000 paint events (code 24) from a raw hub client into the game client, from the frames on the
// wire to the painted material, against msgpack-cxx unpacking the same contents plus a direct
// Paint: what the session's decoding, shape checks and processor table cost over the bare work.
#include <benchmark/benchmark.h>

#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include <cstring>
#include <memory>

#include "BenchNet.h"
#include "BenchRatios.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/paint/Paintable.h"
#include "engine/net/NetCodec.h"
#include "engine/net/NetHub.h"
#include "engine/net/RealtimeClient.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "online/replication/OnlineReplication.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSettings.h"

namespace {

constexpr int kEvents = 1000;
constexpr const char* kGuid = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

struct Scene {
    Paintable* paintable = nullptr;
    Scene() {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        GameObject::Create("Items")->AddComponent<MultiblocksManager>();
        GameObject* go = GameObject::Create("Item");
        MultiBlock* item = go->AddComponent<MultiBlock>();
        item->GUID = *Guid::Parse(kGuid);
        paintable = go->AddComponent<Paintable>();
        paintable->MultiBlock = item;
        item->Paintables.emplace_back(paintable);
        MultiBlockRefEventArgs reg;
        reg.MultiBlock = item;
        EventBus::DispatchEvent("RegisterMultiblock", reg);
    }
    ~Scene() {
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }
};

NetValue PaintContent(int i) {
    const float c = static_cast<float>(i % 256) / 255.0f;
    return NetValue(NetArray{uint8_t{0}, kGuid, int32_t{0}, Vector3(c, 1 - c, 0.5f)});
}

void BM_PaintEventsThroughTheSession(benchmark::State& state) {
    Scene scene;
    RelayLimits limits = NetHub::TestLimits();
    limits.messagesPerSecond = 1e9;
    limits.bytesPerSecond = 1e12;
    NetHub hub(limits);
    OnlinePlayManager::ClearRegistrations();
    OnlineReplication::Register();
    OnlinePlayManager::TransportFactory = [&hub] { return hub.CreateTransport(); };
    OnlineSettings::ServiceAddress = "hub";
    OnlinePlayManager* manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
    long painted = 0;
    manager->Processors[OnlinePlayManager::PaintEvent] =
        std::make_unique<benchnet::CountingProcessor>(std::move(manager->Processors[OnlinePlayManager::PaintEvent]), painted);
    RealtimeClient raw(hub.CreateTransport());
    auto pump = [&] {
        hub.Step();
        manager->Client() ? manager->Client()->Service() : void();
        raw.Service();
    };
    manager->Connect("game");
    for (int i = 0; i < 8; ++i) pump();
    manager->Client()->CreateRoom("r", RoomOptions{}, "");
    raw.Connect("hub", "1.0");
    for (int i = 0; i < 8; ++i) pump();
    raw.JoinRoom("r");
    for (int i = 0; i < 8; ++i) pump();
    if (!raw.InRoom()) {
        state.SkipWithError("the raw client did not join");
        return;
    }
    std::vector<NetValue> contents;
    for (int i = 0; i < kEvents; ++i) contents.push_back(PaintContent(i));
    benchratios::Counted counted(state, "BM_PaintEventsThroughTheSession");
    for (auto _ : state) {
        counted.Pause();
        painted = 0;
        for (const NetValue& c : contents) raw.RaiseEvent(OnlinePlayManager::PaintEvent, c, {}, SendMode::Reliable);
        raw.Service();
        counted.Resume();
        for (int spin = 0; painted < kEvents; ++spin) {
            if (spin > 100000) {
                state.SkipWithError("the events did not arrive");
                return;
            }
            pump();
        }
    }
    benchmark::DoNotOptimize(scene.paintable->Color);
    state.SetItemsProcessed(state.iterations() * kEvents);
    OnlinePlayManager::TransportFactory = nullptr;
}
BENCHMARK(BM_PaintEventsThroughTheSession)->Unit(benchmark::kMicrosecond);

void BM_MsgpackUnpackAndPaint(benchmark::State& state) {
    Scene scene;
    std::vector<NetBytes> frames;
    for (int i = 0; i < kEvents; ++i) frames.push_back(NetCodec::Encode(PaintContent(i)));
    MultiblocksManager* items = MultiblocksManager::Instance();
    benchratios::Counted counted(state, "BM_MsgpackUnpackAndPaint");
    for (auto _ : state) {
        for (const NetBytes& f : frames) {
            msgpack::object_handle h = msgpack::unpack(reinterpret_cast<const char*>(f.data()), f.size());
            const msgpack::object& o = h.get();
            const msgpack::object* a = o.via.array.ptr;
            const std::string guid = a[1].as<std::string>();
            const int index = a[2].as<int>();
            MultiBlock* item = items->GetMultiBlock(guid);
            // The colour rides as an ext of three floats; read them as the bare loop would.
            const msgpack::object_ext ext = a[3].via.ext;
            float rgb[3];
            std::memcpy(rgb, ext.data() + (ext.size - 12), 12);
            item->Paintables[index]->Paint(Color(rgb[0], rgb[1], rgb[2], 1));
        }
    }
    benchmark::DoNotOptimize(scene.paintable->Color);
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_MsgpackUnpackAndPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("1,000 paint events through the session over msgpack-cxx unpacking plus a direct Paint:\n");
    reporter.PrintRatio("hub frames -> processor -> Paint vs unpack -> Paint", "BM_PaintEventsThroughTheSession",
                        "BM_MsgpackUnpackAndPaint", false);
    return 0;
}
