// Hover engines and sensors: 100 of each on one machine above the ground, the work of one fixed
// step of all 200 devices (rays, own-item filtering, the hover force), against the same 200 rays cast
// with Bullet's rayTest in the same world. Figures: microseconds per fixed step, and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/BenchRatios.h"
#include "blocks/BlockDevices.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/sensor/Sensor.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/templates/ItemTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

// Cells per axis in Build's loops, so each device list gets 10 * 10 = 100 entries. The label
// printed in main spells out 100 and 200, so it has to follow a change here.
constexpr int kSide = 10;  // 10 x 10 of each device

// Raw pointers into the scene Build sets up, next to the rays those devices cast. from[i] and
// to[i] belong together: indices 0 to 99 are the hover engines, 100 to 199 the sensors.
struct Machine {
    std::vector<HoverEngine*> hovers;
    std::vector<Sensor*> sensors;
    // The devices' rays: origin, end.
    std::vector<btVector3> from, to;
};

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

Machine Build() {
    Engine::Reset();
    Debug::SetStderrEnabled(false);
    Time::SetFixedDeltaTime(0.02f);
    BlockDevices::RegisterAll();
    ItemTemplates::RegisterAll();
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 high and centred at -0.5, which puts its top face exactly at y = 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});

    // Force points 1.5 above the ground: every hover engine lifts.
    GameObject* go = GameObject::Create("Machine");
    go->transform()->SetPosition({0, 1.5f, 0});
    auto* body = go->AddComponent<Rigidbody>();
    // Forces do not move a kinematic body, so the hover force applied in every iteration leaves
    // the machine in place and the rays recorded below keep matching the devices.
    body->SetIsKinematic(true);
    auto* root = go->AddComponent<Root>();
    root->Rigidbody = body;
    Machine m;
    // Puts one item into a grid cell: instantiated under the root, positioned from the cell, then
    // registered with the root. It returns the item so that the caller can fetch the device
    // component.
    auto place = [&](ItemType type, Point cell) -> GameObject* {
        GameObject* item = Instantiate(ItemTemplates::PathOf(type), root->transform());
        item->transform()->SetLocalPosition(Root::LocalPositionFromPoint(cell));
        auto* mb = item->GetComponent<MultiBlock>();
        mb->SetRoot(root);
        root->Put(*mb, false);
        return item;
    };
    // Engines take the even x cells and sensors the odd ones, with rows three cells apart in z.
    // For i = 9, j = 9 the engine sits at (18, 0, 27) and the sensor at (19, 0, 27).
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            auto* hover = place(ItemType::HoverEngine, {2 * i, 0, 3 * j})->GetComponent<HoverEngine>();
            hover->SetIsOn(true);
            m.hovers.push_back(hover);
            auto* sensor = place(ItemType::Sensor, {2 * i + 1, 0, 3 * j})->GetComponent<Sensor>();
            sensor->RayLength = 4;  // two units: some see the next row
            m.sensors.push_back(sensor);
        }
    Engine::Step(0.02f);
    Physics::SyncTransforms();
    for (const HoverEngine* h : m.hovers) {
        const Vector3 o = h->ForcePoint->position();
        m.from.push_back(Bt(o));
        // The ray runs along the force point's up axis, one unit past the hover level: a level of
        // 2 gives a ray 3 long.
        m.to.push_back(Bt(o + h->ForcePoint->up() * (h->HoverLevel() + 1.0f)));
    }
    for (const Sensor* s : m.sensors) {
        const Vector3 o = s->Ray->position();
        m.from.push_back(Bt(o));
        // RayLength counts half units, hence the factor: 4 * 0.5 = 2.
        m.to.push_back(Bt(o + s->Ray->up() * (static_cast<float>(s->RayLength) * 0.5f)));
    }
    return m;
}

void BM_HoverAndSensorStep(benchmark::State& state) {
    Machine m = Build();
    for (auto _ : state) {
        // The devices are called directly and not through Engine::Step, so no simulation step is
        // in the measured time.
        for (HoverEngine* h : m.hovers) h->FixedUpdate();
        for (Sensor* s : m.sensors) s->FixedUpdate();
    }
    // Iterations per second, inverted to seconds per iteration: 1,000 steps in 0.05 s are 20,000
    // per second, so the value is 0.00005, or 50 microseconds.
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    BlockDevices::UnregisterAll();
    Engine::Reset();
}
BENCHMARK(BM_HoverAndSensorStep)->Unit(benchmark::kMicrosecond);

void BM_RawBulletRayTests(benchmark::State& state) {
    Machine m = Build();
    btDiscreteDynamicsWorld& world = detail::PhysicsWorld::Get().bullet();
    int hits = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < m.from.size(); ++i) {
            // A new callback for each ray, because it keeps the closest hit fraction found so far;
            // reused, it would ignore hits farther along than the last ray's.
            btCollisionWorld::ClosestRayResultCallback cb(m.from[i], m.to[i]);
            world.rayTest(m.from[i], m.to[i], cb);
            hits += cb.hasHit();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    BlockDevices::UnregisterAll();
    Engine::Reset();
}
BENCHMARK(BM_RawBulletRayTests)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("Our device step over the same rays in raw Bullet (1 = as fast):\n");
    // Our time comes first and is divided by the second, so above 1 means the devices cost more
    // than the bare rays.
    reporter.PrintRatio("100 hover engines + 100 sensors vs 200 rayTest", "BM_HoverAndSensorStep",
                        "BM_RawBulletRayTests", false);
    return 0;
}
