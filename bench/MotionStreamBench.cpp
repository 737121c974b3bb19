// The Root motion stream: writing and reading one full 69-byte state message against a memcpy of
// its bytes; and what code 3 costs on the wire for 200 Roots, resting and moving, per Root and
// second, against twelve full messages a second (12 x 69 = 828 B/s).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchRatios.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/net/NetCodec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "online/replication/OnlinePlayMotionSync.h"
#include "online/replication/RoomSyncStateMessage.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"

namespace {

using Msg = RoomSyncStateMessage;
// All five field bits, so each state written with this mask is the full message that the 69-byte
// buffers below are sized for.
constexpr uint8_t kAll = Msg::kPosition | Msg::kRotation | Msg::kScale | Msg::kVelocity | Msg::kAngularVelocity;
constexpr int kRoots = 200;
constexpr int kCyclesPerSecond = 12;
// 828 B/s, the divisor of both printed byte ratios. Its 12 is kCyclesPerSecond and its 69 the
// message size, so a change to either has to be made here too.
constexpr double kFullRate = 12.0 * 69.0;

// The one state behind all three timings, so the codec and the two memcpy floors work on the same
// bytes.
SyncState Sample() {
    SyncState s;
    s.ownerTime = 12.5f;
    s.position = {1, 2, 3};
    s.rotation = Quaternion::Euler(10, 20, 30);
    s.scale = {0.1f, 0.2f, 0.3f};
    s.velocity = {4, 5, 6};
    s.angularVelocity = {7, 8, 9};
    return s;
}

void BM_StateMessageWriteAndRead(benchmark::State& state) {
    const SyncState in = Sample();
    NetBytes bytes;
    // Reserved once outside the loop; clear() keeps the capacity, so the rounds time the codec and
    // not the allocator.
    bytes.reserve(69);
    SyncState out;
    for (auto _ : state) {
        bytes.clear();
        Msg::Write(bytes, kAll, 0, in, {});
        const bool ok = Msg::Read(bytes.data(), bytes.size(), {}, {}, out);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out);
    }
    // Checks the last round's size: the memcpy floors copy a fixed 69 bytes, so with another size
    // the ratios would compare unequal work.
    if (bytes.size() != 69) state.SkipWithError("not 69 bytes");
}
BENCHMARK(BM_StateMessageWriteAndRead);

// The same bytes copied out and back in: the floor any byte layout sits on.
void BM_MemcpyStateBytes(benchmark::State& state) {
    NetBytes source;
    Msg::Write(source, kAll, 0, Sample(), {});
    // Sized rather than reserved, because memcpy writes straight into the elements.
    NetBytes bytes(69);
    uint8_t back[69];
    for (auto _ : state) {
        std::memcpy(bytes.data(), source.data(), 69);
        // Makes the compiler assume memory may have changed, so it can't merge the two copies into
        // one or drop the first.
        benchmark::ClobberMemory();
        std::memcpy(back, bytes.data(), 69);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_MemcpyStateBytes);

// The floor with the wire's own work: the same copies plus the rotation's Euler-angle conversions
// both ways (the message carries angles, so every layout pays them).
void BM_MemcpyAndEulerConversions(benchmark::State& state) {
    const SyncState in = Sample();
    NetBytes source;
    Msg::Write(source, kAll, 0, in, {});
    NetBytes bytes(69);
    uint8_t back[69];
    Quaternion rotation;
    for (auto _ : state) {
        const Vector3 angles = in.rotation.eulerAngles();
        std::memcpy(bytes.data(), source.data(), 69);
        // Puts the fresh angles over the copied ones at byte 21, the rotation's place in the
        // message, so the conversion's result is really used; the read below takes the same bytes
        // back.
        std::memcpy(bytes.data() + 21, &angles, sizeof angles);
        benchmark::ClobberMemory();
        std::memcpy(back, bytes.data(), 69);
        Vector3 read;
        std::memcpy(&read, back + 21, sizeof read);
        rotation = Quaternion::Euler(read);
        benchmark::DoNotOptimize(back);
        benchmark::DoNotOptimize(rotation);
    }
}
BENCHMARK(BM_MemcpyAndEulerConversions);

// 200 owned Roots in one group; each cycle runs every Root's SendState and encodes the batch as
// code 3's content travels.
struct Fleet {
    // Both lists hold plain pointers in the same order; the objects belong to the engine's scene
    // and go with the Engine::Reset in the destructor.
    std::vector<Root*> roots;
    std::vector<OnlinePlayMotionSync*> syncs;
    Fleet() {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        OnlinePlayManager* manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
        // The local player is actor 1, and SetOwner(1, 1) below gives group 1 to that same actor,
        // which makes every Root here one that this side owns.
        manager->SetLocalActor(1, true);
        GroupsManager* groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
        for (int i = 0; i < kRoots; ++i) {
            GameObject* go = GameObject::Create("Root");
            // Rows of 20, spaced 3 units apart: Root 45 stands at column 5, row 2, so at (15, 0,
            // 6).
            go->transform()->SetPosition({float(i % 20) * 3, 0, float(i / 20) * 3});
            go->AddComponent<BoxCollider>();
            auto* body = go->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            auto* root = go->AddComponent<Root>();
            root->Rigidbody = body;
            auto* online = go->AddComponent<OnlinePlayRoot>();
            online->Id = 100000 + i;
            online->GroupId = 1;
            online->Root = root;
            root->OnlinePlayRoot = online;
            groups->EnsureGroup(1).AddRoot(online->Id);
            auto* sync = go->AddComponent<OnlinePlayMotionSync>();
            sync->OpRoot = online;
            roots.push_back(root);
            syncs.push_back(sync);
        }
        groups->SetOwner(1, 1);
    }
    ~Fleet() { Engine::Reset(); }
    // One send cycle: the encoded bytes of the batch (0 when nothing is sent).
    size_t Cycle(bool moving, int cycle) {
        if (moving) {
            // Pose and velocities agree: 0.25 units a cycle at 12 cycles is 3 units a second, and
            // 30 degrees a second is 0.5236 rad/s. Cycle never calls Engine::Step, so the poses
            // change only by what is set here.
            const float t = float(cycle) / kCyclesPerSecond;
            for (Root* r : roots) {
                Rigidbody* body = r->Rigidbody.get();
                body->SetPosition(body->position() + Vector3(0.25f, 0, 0));
                body->SetRotation(Quaternion::Euler(0, 30 * t, 0));
                body->SetVelocity({3, 0, 0});
                body->SetAngularVelocity({0, 0.5236f, 0});
            }
        }
        // All Roots add to one array that is encoded once, so the bytes of its framing are shared
        // among them.
        NetArray batch;
        for (OnlinePlayMotionSync* s : syncs) s->SendState(batch);
        return batch.empty() ? 0 : NetCodec::Encode(NetValue(std::move(batch))).size();
    }
};

// Filled by the benchmarks and read by main once they have run. The library may call a benchmark
// several times while it settles the iteration count; the last call's figure stands, and one
// filtered out stays 0.
double gBytesPerRoot[2] = {0, 0};  // resting, moving

void Code3BytesPerRootAndSecond(benchmark::State& state, bool moving) {
    Fleet fleet;
    // 36 cycles, three seconds' worth, whose bytes are not counted.
    for (int c = 0; c < 3 * kCyclesPerSecond; ++c) fleet.Cycle(moving, c);  // past the first rest report
    size_t bytes = 0;
    int cycles = 0;
    for (auto _ : state) {
        // One iteration is one simulated second; the cycle number runs on across iterations, so
        // the turn continues instead of starting over.
        for (int c = 0; c < kCyclesPerSecond; ++c) bytes += fleet.Cycle(moving, cycles++);
    }
    // Simulated time, not wall time: 120 cycles are 10 seconds, and 1,656,000 bytes over them
    // would be 828 B/s for each of the 200 Roots. The check below avoids dividing by zero when no
    // iteration ran.
    const double seconds = double(cycles) / kCyclesPerSecond;
    const double perRoot = seconds > 0 ? double(bytes) / kRoots / seconds : 0;
    gBytesPerRoot[moving ? 1 : 0] = perRoot;
    state.counters["B/Root/s"] = perRoot;
}
void BM_Code3Resting(benchmark::State& state) { Code3BytesPerRootAndSecond(state, false); }
void BM_Code3Moving(benchmark::State& state) { Code3BytesPerRootAndSecond(state, true); }
BENCHMARK(BM_Code3Resting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Code3Moving)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("A full 69-byte state message written and read, over a memcpy of its bytes out and back:\n");
    // Results are looked up by name, so these strings must match the registered benchmarks.
    reporter.PrintRatio("write + read vs memcpy", "BM_StateMessageWriteAndRead", "BM_MemcpyStateBytes", true);
    reporter.PrintRatio("write + read vs memcpy with the Euler conversions", "BM_StateMessageWriteAndRead",
                        "BM_MemcpyAndEulerConversions", true);
    // These figures are sizes, not times, so they come from gBytesPerRoot and not from the
    // reporter; 82.8 B/s would print as 0.100.
    std::printf("Code 3 bytes per Root and second (200 Roots, 12 cycles/s), over 12 x 69 = 828 B/s:\n");
    std::printf("  %-64s %6.3f  (%.1f B/s)\n", "resting", gBytesPerRoot[0] / kFullRate, gBytesPerRoot[0]);
    std::printf("  %-64s %6.3f  (%.1f B/s)\n", "moving (turning and sliding at constant speed)",
                gBytesPerRoot[1] / kFullRate, gBytesPerRoot[1]);
    return 0;
}
