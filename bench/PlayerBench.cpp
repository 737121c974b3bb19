// The first-person controller's physics step against the raw Bullet queries it sits on, in one run:
// 200 characters walk among 1,000 static boxes on flat ground.
//
// - ours: FirstPersonController's step for every character (input, fall tracking, the ground probe
//   sphere cast, the capsule move with its recovery, step-up, slide and step-down sweeps, the
//   velocity bookkeeping), called directly so nothing else of the frame is timed.
// - raw: for every character, in the same Bullet world, the convex sweeps of the same capsule over
//   the same distances that a step needs at the least: the horizontal move, the vertical move
//   (grounded: the -10 m/s press, 0.2 m), and the ground probe's sphere over half the height.
//   No sliding, no recovery, no bookkeeping.
// The figure is microseconds per character step; the last line prints ours / raw.
#include <benchmark/benchmark.h>

#include "bench/BenchRatios.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/input/InputInjector.h"
#include "engine/input/InputSettings.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/detail/ObjectInfo.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "player/PlayerRig.h"
#include "player/character/FirstPersonController.h"

namespace {

constexpr int kCharacters = 200;
constexpr int kBoxes = 1000;
constexpr float kField = 100.0f;  // boxes and characters within +-kField on x and z
constexpr float kStep = 0.02f;

struct World {
    std::vector<FirstPersonController*> players;
    std::vector<Vector3> starts;
};

World& Scene() {
    static World w = [] {
        World world;
        Engine::Reset();
        InputSettings::Clear();
        Time::SetFixedDeltaTime(kStep);
        Random rng(7);
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({4 * kField, 1, 4 * kField});
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* box = GameObject::Create("Box");
            const Vector3 size(rng.Range(0.5f, 3.0f), rng.Range(0.5f, 3.0f), rng.Range(0.5f, 3.0f));
            box->transform()->SetPosition({rng.Range(-kField, kField), size.y * 0.5f, rng.Range(-kField, kField)});
            box->transform()->SetRotation(Quaternion::Euler(0, rng.Range(0.0f, 360.0f), 0));
            box->AddComponent<BoxCollider>()->SetSize(size);
        }
        PlayerRig::RegisterTemplates();
        for (int i = 0; i < kCharacters; ++i) {
            const Vector3 at(rng.Range(-kField * 0.8f, kField * 0.8f), 3.0f, rng.Range(-kField * 0.8f, kField * 0.8f));
            PlayerRig rig = PlayerRig::Build(at);
            rig.Root->transform()->SetRotation(Quaternion::Euler(0, rng.Range(0.0f, 360.0f), 0));
            world.players.push_back(rig.Controller);
            world.starts.push_back(at);
        }
        InputInjector::KeyDown(KeyCode::W);  // everyone walks forward
        for (int i = 0; i < 50; ++i) Engine::Step(kStep);  // land, read the input, start walking
        return world;
    }();
    return w;
}

// Characters that walked out of the field start again (neither timed nor counted).
void KeepInField(benchratios::Counted& counted, World& w) {
    counted.Pause();
    for (size_t i = 0; i < w.players.size(); ++i) {
        Transform* t = w.players[i]->transform();
        if (std::fabs(t->position().x) > kField || std::fabs(t->position().z) > kField) t->SetPosition(w.starts[i]);
    }
    counted.Resume();
}

double gOurs = 0, gRaw = 0;

void Report(benchmark::State& state, double usPerCharacterStep) {
    state.counters["us_per_character_step"] = usPerCharacterStep;
}

void BM_ControllerStep(benchmark::State& state) {
    World& w = Scene();
    int n = 0;
    const auto start = std::chrono::steady_clock::now();
    double paused = 0;
    benchratios::Counted counted(state, "BM_ControllerStep");
    for (auto _ : state) {
        for (FirstPersonController* fpc : w.players) fpc->FixedUpdate();
        if (++n % 200 == 0) {
            const auto p0 = std::chrono::steady_clock::now();
            KeepInField(counted, w);
            paused += std::chrono::duration<double>(std::chrono::steady_clock::now() - p0).count();
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - paused;
    gOurs = seconds * 1e6 / (double(n) * kCharacters);
    Report(state, gOurs);
}

// Skips the sweeping character's own capsule, as the controller does.
struct NotSelf final : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    NotSelf(const btVector3& from, const btVector3& to, const btCollisionObject* own)
        : ClosestConvexResultCallback(from, to), self(own) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* info = static_cast<const detail::ObjectInfo*>(obj->getUserPointer());
        return obj != self && !(info && info->trigger) && ClosestConvexResultCallback::needsCollision(proxy);
    }
};

void BM_RawSweeps(benchmark::State& state) {
    World& w = Scene();
    btCollisionWorld& bw = detail::PhysicsWorld::Get().bullet();
    // Each character's own capsule object, to skip it like the controller does.
    std::vector<const btCollisionObject*> own(w.players.size(), nullptr);
    for (int i = 0; i < bw.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = bw.getCollisionObjectArray()[i];
        const auto* info = static_cast<const detail::ObjectInfo*>(o->getUserPointer());
        if (!info || !info->controller || !info->collider) continue;
        for (size_t k = 0; k < w.players.size(); ++k)
            if (info->collider == w.players[k]->GetComponent<CharacterController>()) own[k] = o;
    }
    const CharacterController* cc = w.players[0]->GetComponent<CharacterController>();
    btCapsuleShape capsule(cc->radius(), cc->height() - 2 * cc->radius());
    btSphereShape sphere(cc->radius());
    const float walk = 4.25f * kStep, press = 10.0f * kStep, probe = cc->height() * 0.5f;
    auto sweep = [&](const btConvexShape& shape, const btVector3& from, const btVector3& to, const btCollisionObject* self) {
        NotSelf cb(from, to, self);
        bw.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to), cb);
        return cb.hasHit() ? cb.m_closestHitFraction : 1.0f;
    };
    const auto start = std::chrono::steady_clock::now();
    int n = 0;
    float sink = 0;
    benchratios::Counted counted(state, "BM_RawSweeps");
    for (auto _ : state) {
        for (size_t k = 0; k < w.players.size(); ++k) {
            const Transform* t = w.players[k]->transform();
            const Vector3 p = t->position() + cc->center();
            const Vector3 f = t->forward();
            const btVector3 c(p.x, p.y, p.z);
            sink += sweep(capsule, c, c + btVector3(f.x, 0, f.z) * walk, own[k]);
            sink += sweep(capsule, c, c - btVector3(0, press, 0), own[k]);
            sink += sweep(sphere, c, c - btVector3(0, probe, 0), own[k]);
        }
        ++n;
    }
    benchmark::DoNotOptimize(sink);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gRaw = seconds * 1e6 / (double(n) * kCharacters);
    Report(state, gRaw);
}

}  // namespace

BENCHMARK(BM_ControllerStep)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RawSweeps)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    reporter.PrintRatio("Character step vs the raw convex sweeps it needs, 200 characters", "BM_ControllerStep",
                        "BM_RawSweeps", true);
    if (gRaw > 0)
        std::printf("FirstPersonController step %.2f us, raw sweeps %.2f us per character: ratio %.2f\n", gOurs, gRaw,
                    gOurs / gRaw);
    return 0;
}
