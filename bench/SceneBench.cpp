// Per-frame costs of the scene layer against the plain loops they sit on:
// Update dispatch over 10,000 components vs a loop of virtual calls, and world-pose updates of a
// 10,000-node hierarchy after its root moves vs a loop of matrix multiplies.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <memory>
#include <vector>

#include "bench/BenchRatios.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

constexpr int kCount = 10000;
constexpr int kBranching = 4;  // node i's parent is (i - 1) / 4: a bushy tree about 7 levels deep

benchmark::Counter PerItem() {
    return benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Two kinds, as a scene holds many: with one kind the compiler turns the plain loop's virtual call
// into a compare and an inlined body, and the anchor stops being a virtual-call loop.
class Spinner : public Behaviour {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};
class Counter : public Behaviour {
public:
    void Update() override { count += 2; }
    int count = 0;
};

// One engine frame (Engine::Step) with 10,000 live components that override Update.
void BM_SceneUpdateDispatch(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < kCount; ++i) {
        GameObject* go = GameObject::Create("s");
        if (i % 2 == 0) go->AddComponent<Spinner>();
        else go->AddComponent<Counter>();
    }
    Engine::Step(0.0f);  // runs the Starts
    benchratios::Counted counted(state, "BM_SceneUpdateDispatch");
    for (auto _ : state) Engine::Step(0.0f);
    counted.Done();
    state.counters["per_component"] = PerItem();
    Engine::Reset();
}
BENCHMARK(BM_SceneUpdateDispatch);

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainSpinner final : PlainBase {
    void Update() override { ++ticks; }
    int ticks = 0;
};
struct PlainCounter final : PlainBase {
    void Update() override { count += 2; }
    int count = 0;
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kCount; ++i) {
        if (i % 2 == 0) items.push_back(std::make_unique<PlainSpinner>());
        else items.push_back(std::make_unique<PlainCounter>());
    }
    benchratios::Counted counted(state, "BM_PlainVirtualLoop");
    for (auto _ : state) {
        for (auto& p : items) p->Update();
        benchmark::ClobberMemory();
    }
    counted.Done();
    state.counters["per_component"] = PerItem();
}
BENCHMARK(BM_PlainVirtualLoop);

// Moves the root, then reads every node's world position (each recomputes lazily).
void BM_SceneHierarchyWorldPose(benchmark::State& state) {
    Engine::Reset();
    std::vector<Transform*> nodes;
    nodes.reserve(kCount);
    nodes.push_back(GameObject::Create("root")->transform());
    for (int i = 1; i < kCount; ++i) {
        Transform* t = GameObject::Create("n", nodes[static_cast<std::size_t>((i - 1) / kBranching)])->transform();
        t->SetLocalPositionAndRotation({1, 0, 0.5f}, Quaternion::Euler(0, 10, 0));
        t->SetLocalScale({1, 1, 1});
        nodes.push_back(t);
    }
    float x = 0;
    for (Transform* t : nodes) benchmark::DoNotOptimize(t->position());  // every node's first pose
    benchratios::Counted counted(state, "BM_SceneHierarchyWorldPose");
    for (auto _ : state) {
        x += 0.001f;
        nodes[0]->SetPosition({x, 0, 0});
        float sum = 0;
        for (Transform* t : nodes) sum += t->position().x;
        benchmark::DoNotOptimize(sum);
    }
    counted.Done();
    state.counters["per_node"] = PerItem();
    Engine::Reset();
}
BENCHMARK(BM_SceneHierarchyWorldPose);

void BM_PlainMatrixLoop(benchmark::State& state) {
    std::vector<int> parent(kCount, -1);
    std::vector<Matrix4x4> local(kCount), world(kCount);
    for (int i = 1; i < kCount; ++i) {
        parent[static_cast<std::size_t>(i)] = (i - 1) / kBranching;
        local[static_cast<std::size_t>(i)] = Matrix4x4::TRS({1, 0, 0.5f}, Quaternion::Euler(0, 10, 0), Vector3::one);
    }
    float x = 0;
    benchratios::Counted counted(state, "BM_PlainMatrixLoop");
    for (auto _ : state) {
        x += 0.001f;
        local[0] = Matrix4x4::Translate({x, 0, 0});
        world[0] = local[0];
        float sum = world[0].GetPosition().x;
        for (std::size_t i = 1; i < world.size(); ++i) {
            world[i] = world[static_cast<std::size_t>(parent[i])] * local[i];
            sum += world[i].GetPosition().x;
        }
        benchmark::DoNotOptimize(sum);
    }
    counted.Done();
    state.counters["per_node"] = PerItem();
}
BENCHMARK(BM_PlainMatrixLoop);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("Our time over the plain loop's (1 = as fast):\n");
    reporter.PrintRatio("Update dispatch, 10,000 components, vs a virtual-call loop", "BM_SceneUpdateDispatch",
                        "BM_PlainVirtualLoop", true);
    reporter.PrintRatio("World pose of a 10,000-node hierarchy vs a matrix loop", "BM_SceneHierarchyWorldPose",
                        "BM_PlainMatrixLoop", true);
    return 0;
}
