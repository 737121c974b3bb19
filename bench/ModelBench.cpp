// Put of 10,000 one-cell items into one Root, with the mass and hash bookkeeping of every Put,
// against the plain hash map insert the grid sits on.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

constexpr int kItems = 10000;

Point CellOf(int i) { return {i % 25, (i / 625), (i / 25) % 25}; }

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

struct Scene {
    Root* root = nullptr;
    std::vector<MultiBlock*> items;
};

// One Root with a body, and kItems one-cell items under it, not yet in its grid (what a template
// instance is when the placing tool hands it to Put).
Scene MakeScene() {
    Engine::Reset();
    Scene s;
    GameObject* go = GameObject::Create("Root");
    go->AddComponent<Rigidbody>();
    s.root = go->AddComponent<Root>();
    s.items.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        GameObject* itemObject = GameObject::Create("Item", go->transform());
        itemObject->transform()->SetLocalPosition(Root::LocalPositionFromPoint(CellOf(i)));
        auto* item = itemObject->AddComponent<MultiBlock>();
        GameObject* cell = GameObject::Create("Cell", itemObject->transform());
        item->Blocks.emplace_back(cell->AddComponent<Block>());
        itemObject->SetActive(false);
        itemObject->SetActive(true);
        item->SetRoot(s.root);
        s.items.push_back(item);
    }
    return s;
}

void BM_RootPut(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    size_t gridBytes = 0;
    long residentBefore = 0, residentAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scene s = MakeScene();
        residentBefore = ResidentBytes();
        state.ResumeTiming();
        for (MultiBlock* item : s.items) {
            // Put marks the item's chunk and the Root changed; the mass follows the cell count.
            s.root->Put(*item, false);
            s.root->RecalculateMass();
        }
        benchmark::DoNotOptimize(s.root->GetMatrix().size());
        state.PauseTiming();
        residentAfter = ResidentBytes();
        gridBytes = s.root->GetMatrix().MemoryBytes();
        if (s.root->GetMatrix().size() != kItems) state.SkipWithError("items were refused");
        state.ResumeTiming();
    }
    Engine::Reset();
    // Inverted rate of (items / 1e6): microseconds of timed work per item.
    state.counters["us_per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * kItems / 1e6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["grid_bytes_per_item"] = static_cast<double>(gridBytes) / kItems;
    state.counters["rss_bytes_per_item"] = static_cast<double>(residentAfter - residentBefore) / kItems;
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_RootPut)->Unit(benchmark::kMillisecond)->Iterations(5);

// The raw container: the same cells into an unordered_map of cell -> pointer.
void BM_PlainMapInsert(benchmark::State& state) {
    size_t bytes = 0;
    std::vector<int> dummy(kItems);
    for (auto _ : state) {
        std::unordered_map<Point, void*> map;
        for (int i = 0; i < kItems; ++i) map.emplace(CellOf(i), &dummy[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(map.size());
        // Nodes (key, value, next pointer, cached hash) plus the bucket array.
        bytes = map.size() * (sizeof(std::pair<const Point, void*>) + 2 * sizeof(void*)) +
                map.bucket_count() * sizeof(void*);
    }
    state.counters["us_per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * kItems / 1e6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_item"] = static_cast<double>(bytes) / kItems;
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_PlainMapInsert)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
