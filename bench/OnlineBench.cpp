// 1,000 paint events (code 24) from a raw hub client into the game client: from the hub's frames in
// the client's inbox to the painted material, against msgpack-cxx unpacking the same frames (and the
// content each carries) plus a direct Paint: what the session's decoding, shape checks and processor
// table cost over the bare work. The whole way through the hub (its relaying and checks) is timed
// beside it.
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

RelayLimits Unthrottled() {
    RelayLimits limits = NetHub::TestLimits();
    limits.messagesPerSecond = 1e9;
    limits.bytesPerSecond = 1e12;
    return limits;
}

// Hands over what its inner transport polls, keeping a copy of each frame while `record` is set.
class RecordingTransport final : public INetTransport {
public:
    RecordingTransport(std::unique_ptr<INetTransport> inner, std::vector<NetBytes>** record)
        : inner_(std::move(inner)), record_(record) {}
    bool Connect(const std::string& address) override { return inner_->Connect(address); }
    void Send(const std::vector<std::uint8_t>& frame, bool reliable) override { inner_->Send(frame, reliable); }
    void Disconnect() override { inner_->Disconnect(); }
    void Poll(std::vector<TransportEvent>& out) override {
        const std::size_t from = out.size();
        inner_->Poll(out);
        if (*record_ == nullptr) return;
        for (std::size_t i = from; i < out.size(); ++i)
            if (out[i].kind == TransportEvent::Kind::Frame) (*record_)->push_back(out[i].data);
    }

private:
    std::unique_ptr<INetTransport> inner_;
    std::vector<NetBytes>** record_;
};

// The game client in a room of the hub with a raw client that sends it the paint events.
struct PaintRig {
    Scene scene;
    NetHub hub{Unthrottled()};
    RealtimeClient raw{hub.CreateTransport()};
    OnlinePlayManager* manager = nullptr;
    long painted = 0;
    std::vector<NetBytes>* record = nullptr;  // the game client's frames go here while set
    std::vector<NetValue> contents;
    bool ok = false;

    PaintRig() {
        OnlinePlayManager::ClearRegistrations();
        OnlineReplication::Register();
        OnlinePlayManager::TransportFactory = [this] {
            return std::make_unique<RecordingTransport>(hub.CreateTransport(), &record);
        };
        OnlineSettings::ServiceAddress = "hub";
        manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
        manager->Processors[OnlinePlayManager::PaintEvent] = std::make_unique<benchnet::CountingProcessor>(
            std::move(manager->Processors[OnlinePlayManager::PaintEvent]), painted);
        manager->Connect("game");
        for (int i = 0; i < 8; ++i) Pump();
        manager->Client()->CreateRoom("r", RoomOptions{}, "");
        raw.Connect("hub", "1.0");
        for (int i = 0; i < 8; ++i) Pump();
        raw.JoinRoom("r");
        for (int i = 0; i < 8; ++i) Pump();
        ok = raw.InRoom();
        for (int i = 0; i < kEvents; ++i) contents.push_back(PaintContent(i));
    }
    ~PaintRig() { OnlinePlayManager::TransportFactory = nullptr; }

    void Pump() {
        hub.Step();
        if (manager->Client()) manager->Client()->Service();
        raw.Service();
    }
    // The raw client's events, sent; with `relay` the hub has also passed them on, so the game
    // client's inbox holds the hub's frames.
    void Send(bool relay) {
        painted = 0;
        for (const NetValue& c : contents) raw.RaiseEvent(OnlinePlayManager::PaintEvent, c, {}, SendMode::Reliable);
        raw.Service();
        if (relay) hub.Step();
    }
    // Services the game client until every event was painted; false when they did not all arrive.
    bool Receive(bool hubToo) {
        for (int spin = 0; painted < kEvents; ++spin) {
            if (spin > 100000) return false;
            if (hubToo) Pump();
            else manager->Client()->Service();
        }
        return true;
    }
};

// The whole way: the hub's relaying (its checks of each frame and content) and the game client's.
void BM_PaintEventsThroughTheSession(benchmark::State& state) {
    PaintRig rig;
    if (!rig.ok) {
        state.SkipWithError("the raw client did not join");
        return;
    }
    benchratios::Counted counted(state, "BM_PaintEventsThroughTheSession");
    for (auto _ : state) {
        counted.Pause();
        rig.Send(false);
        counted.Resume();
        if (!rig.Receive(true)) {
            state.SkipWithError("the events did not arrive");
            return;
        }
    }
    counted.Done();
    benchmark::DoNotOptimize(rig.scene.paintable->Color);
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_PaintEventsThroughTheSession)->Unit(benchmark::kMicrosecond);

// From the hub's frames in the game client's inbox to the painted material: the client's part only.
void BM_PaintEventsFromHubFrames(benchmark::State& state) {
    PaintRig rig;
    if (!rig.ok) {
        state.SkipWithError("the raw client did not join");
        return;
    }
    benchratios::Counted counted(state, "BM_PaintEventsFromHubFrames");
    for (auto _ : state) {
        counted.Pause();
        rig.Send(true);
        counted.Resume();
        if (!rig.Receive(false)) {
            state.SkipWithError("the events did not arrive");
            return;
        }
    }
    counted.Done();
    benchmark::DoNotOptimize(rig.scene.paintable->Color);
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_PaintEventsFromHubFrames)->Unit(benchmark::kMicrosecond);

// The frames the hub hands the game client for the 1,000 events, as they arrive.
std::vector<NetBytes> RecordHubFrames() {
    PaintRig rig;
    std::vector<NetBytes> frames;
    if (!rig.ok) return frames;
    rig.record = &frames;
    rig.Send(true);
    if (!rig.Receive(false)) frames.clear();
    rig.record = nullptr;
    return frames;
}

// The colour rides as an ext of three floats; read them as the bare loop would.
void PaintFromContent(MultiblocksManager* items, const msgpack::object& content) {
    const msgpack::object* a = content.via.array.ptr;
    const std::string guid = a[1].as<std::string>();
    const int index = a[2].as<int>();
    MultiBlock* item = items->GetMultiBlock(guid);
    const msgpack::object_ext ext = a[3].via.ext;
    float rgb[3];
    std::memcpy(rgb, ext.data() + (ext.size - 12), 12);
    item->Paintables[index]->Paint(Color(rgb[0], rgb[1], rgb[2], 1));
}

// Unpacks into a zone kept between frames, as the client does: no heap allocation per frame.
msgpack::object UnpackIn(msgpack::zone& zone, const char* data, std::size_t size) {
    zone.clear();
    std::size_t offset = 0;
    return msgpack::unpack(zone, data, size, offset);
}

// The same hub frames unpacked by msgpack-cxx: the frame, then the content it carries as bin.
void BM_MsgpackUnpackAndPaint(benchmark::State& state) {
    const std::vector<NetBytes> frames = RecordHubFrames();
    if (frames.size() != std::size_t(kEvents)) {
        state.SkipWithError("the hub's frames were not recorded");
        return;
    }
    Scene scene;
    MultiblocksManager* items = MultiblocksManager::Instance();
    msgpack::zone frameZone, contentZone;
    benchratios::Counted counted(state, "BM_MsgpackUnpackAndPaint");
    for (auto _ : state) {
        for (const NetBytes& f : frames) {
            const msgpack::object frame = UnpackIn(frameZone, reinterpret_cast<const char*>(f.data()), f.size());
            const msgpack::object_bin bin = frame.via.array.ptr[4].via.bin;
            PaintFromContent(items, UnpackIn(contentZone, bin.ptr, bin.size));
        }
    }
    counted.Done();
    benchmark::DoNotOptimize(scene.paintable->Color);
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_MsgpackUnpackAndPaint)->Unit(benchmark::kMicrosecond);

// Only the contents unpacked (no frame around them): the earlier, lighter anchor, for comparison.
void BM_MsgpackUnpackContentAndPaint(benchmark::State& state) {
    Scene scene;
    std::vector<NetBytes> contents;
    for (int i = 0; i < kEvents; ++i) contents.push_back(NetCodec::Encode(PaintContent(i)));
    MultiblocksManager* items = MultiblocksManager::Instance();
    msgpack::zone zone;
    benchratios::Counted counted(state, "BM_MsgpackUnpackContentAndPaint");
    for (auto _ : state) {
        for (const NetBytes& f : contents)
            PaintFromContent(items, UnpackIn(zone, reinterpret_cast<const char*>(f.data()), f.size()));
    }
    counted.Done();
    benchmark::DoNotOptimize(scene.paintable->Color);
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_MsgpackUnpackContentAndPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("1,000 paint events over msgpack-cxx unpacking the same hub frames plus a direct Paint:\n");
    reporter.PrintRatio("hub frames -> client -> Paint vs unpack -> Paint (at most 2)", "BM_PaintEventsFromHubFrames",
                        "BM_MsgpackUnpackAndPaint", false);
    reporter.PrintRatio("the hub's relaying too vs unpack -> Paint", "BM_PaintEventsThroughTheSession",
                        "BM_MsgpackUnpackAndPaint", false);
    reporter.PrintRatio("the hub's relaying too vs unpacking the contents alone", "BM_PaintEventsThroughTheSession",
                        "BM_MsgpackUnpackContentAndPaint", false);
    return 0;
}
