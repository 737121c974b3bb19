// A mortar blast among 2,000 loose boxes, 100 of them within its reach: the whole explosion (the
// 100-slot sphere query, the throws, the 15 block draws, the ground ray and the pooled effect)
// against one raw Bullet sphere overlap on the same world.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include "BenchRatios.h"
#include "blocks/BlockDevices.h"
#include "blocks/effects/EffectsPool.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/mortar/MortarProjectile.h"
#include "engine/math/Random.h"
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

// Taken from the projectile itself, so the blast, the count in Build and the raw Bullet sphere all
// cover the same volume.
constexpr float kRadius = MortarProjectile::kRadius;

// Raw pointers to the objects Build created, plus the number of colliders its sphere query found,
// which is reported as a counter.
struct World {
    MortarProjectile* shell = nullptr;
    EffectsPool* pool = nullptr;
    int inRange = 0;
};

// 2,000 boxes: 100 on a ring well inside the blast, the rest far out on a grid.
World Build() {
    Debug::SetStderrEnabled(false);
    Engine::Reset();
    BlockDevices::RegisterAll();
    // A fixed seed gives every run the same sequence of random draws.
    Random::InitState(1);
    World w;
    w.pool = GameObject::Create("EffectsPool")->AddComponent<EffectsPool>();
    auto box = [](const Vector3& at) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        // Without gravity the loose boxes do not fall during the step at the end of Build.
        go->AddComponent<Rigidbody>()->SetUseGravity(false);
    };
    for (int i = 0; i < 100; ++i) {
        // 0.0628318 is 2 * pi / 100, so 100 boxes go round the circle once. Radii run from 3 to 7
        // and heights from -1.5 to 1.5; the farthest centres, such as i = 19 with radius 7 and
        // height 1.5, are about 7.16 from the origin.
        const float a = float(i) * 0.0628318f;
        const float r = 3.0f + float(i % 5);
        box({r * std::cos(a), float(i % 4) - 1.5f, r * std::sin(a)});
    }
    // Fifty boxes to a row, two units apart: x runs from 40 to 138 and z from -40 to 34, so the
    // nearest centre is 40 units from the blast.
    for (int i = 0; i < 1900; ++i) box({40.0f + float(i % 50) * 2.0f, 0, float(i / 50) * 2.0f - 40.0f});
    GameObject* go = Instantiate(Mortar::kShellTemplate, nullptr, Vector3::zero, Quaternion::identity);
    // Kinematic, so neither gravity nor the throws carry the shell away from the origin between
    // blasts.
    go->GetComponent<Rigidbody>()->SetIsKinematic(true);
    w.shell = go->GetComponent<MortarProjectile>();
    Engine::Step(0.02f);
    w.inRange = static_cast<int>(Physics::OverlapSphere(Vector3::zero, kRadius).size());
    return w;
}

void BM_MortarBlast(benchmark::State& state) {
    World w = Build();
    for (auto _ : state) {
        // The same shell goes off in every iteration. With no simulation step in the loop, thrown
        // boxes do not travel, and each blast meets the same layout.
        GameObject* effect = w.shell->Detonate();
        // Hands the effect back inside the timed loop, so its return to the pool is part of the
        // figure. Detonate may give null, hence the test.
        if (effect) w.pool->Delete(*effect);
    }
    state.counters["us_per_blast"] = benchmark::Counter(double(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                        benchmark::Counter::kIs1000);
    state.counters["colliders_in_range"] = w.inRange;
}
BENCHMARK(BM_MortarBlast)->Unit(benchmark::kMicrosecond);

// Bullet reports contact points, not objects, so this counts an object only when it differs from
// the one before. Three points on one box followed by one on another give 2. It depends on an
// object's points arriving in a row, which holds because contactTest handles one object at a time.
struct CountAll final : btCollisionWorld::ContactResultCallback {
    int count = 0;
    const btCollisionObject* last = nullptr;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
        if (other->getCollisionObject() != last) ++count;
        last = other->getCollisionObject();
        return 0;
    }
};

void BM_RawBulletSphereOverlap(benchmark::State& state) {
    [[maybe_unused]] World w = Build();  // keeps the boxes alive
    btDiscreteDynamicsWorld& world = detail::PhysicsWorld::Get().bullet();
    btSphereShape sphere(kRadius);
    // The probe is never added to the world; contactTest takes it as a free query object. It
    // stores only a pointer to the shape, so the sphere has to outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0)));
    int found = 0;
    for (auto _ : state) {
        // Fresh for each query, since count and last would otherwise carry over.
        CountAll cb;
        world.contactTest(&probe, cb);
        found = cb.count;
        benchmark::DoNotOptimize(found);
    }
    state.counters["us_per_query"] = benchmark::Counter(double(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                        benchmark::Counter::kIs1000);
    state.counters["found"] = found;
}
BENCHMARK(BM_RawBulletSphereOverlap)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("A whole mortar blast over one raw Bullet sphere overlap on the same 2,000-box world:\n");
    // Blast time over query time: 3 would mean the whole explosion costs three bare overlaps.
    reporter.PrintRatio("MortarProjectile blast vs btCollisionWorld::contactTest", "BM_MortarBlast",
                        "BM_RawBulletSphereOverlap", true);
    return 0;
}
