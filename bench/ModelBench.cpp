// Put of 10,000 one-cell items into one Root, with the mass and hash bookkeeping of every Put,
// against the plain hash map insert the grid sits on; and Put of meshed items into one chunk, then
// the one rebuild before drawing, against Put of the same items without meshes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "bench/BenchRatios.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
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
    benchratios::Counted counted(state, "BM_RootPut");
    for (auto _ : state) {
        counted.Pause();
        Scene s = MakeScene();
        residentBefore = ResidentBytes();
        counted.Resume();
        for (MultiBlock* item : s.items) {
            // Put marks the item's chunk and the Root changed; the mass follows the cell count.
            s.root->Put(*item, false);
            s.root->RecalculateMass();
        }
        benchmark::DoNotOptimize(s.root->GetMatrix().size());
        counted.Pause();
        residentAfter = ResidentBytes();
        gridBytes = s.root->GetMatrix().MemoryBytes();
        if (s.root->GetMatrix().size() != kItems) state.SkipWithError("items were refused");
        Engine::Reset();  // the scene goes outside the timed part
        counted.Resume();
    }
    counted.Done();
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
    benchratios::Counted counted(state, "BM_PlainMapInsert");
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

// `n` one-cell items in one chunk (an edge of up to 10 cells from cell 10), with or without a cube
// mesh of one of two painted looks each; not yet in the Root's grid.
Scene MakeChunk(int n, bool meshed) {
    Engine::Reset();
    static const std::shared_ptr<Mesh> cube = Primitives::Cube({0.5f, 0.5f, 0.5f});
    static const std::shared_ptr<Material> looks[2] = {std::make_shared<Material>(), std::make_shared<Material>()};
    looks[0]->SetColor("_SecondaryColor", {1, 0, 0, 1});
    looks[1]->SetColor("_SecondaryColor", {0, 0, 1, 1});
    Scene s;
    GameObject* go = GameObject::Create("Root");
    s.root = go->AddComponent<Root>();
    const int edge = static_cast<int>(std::lround(std::cbrt(n)));
    for (int i = 0; i < n; ++i) {
        const Point cell{10 + i % edge, 10 + (i / edge) % edge, 10 + i / (edge * edge)};
        GameObject* itemObject = GameObject::Create("Item", go->transform());
        itemObject->transform()->SetLocalPosition(Root::LocalPositionFromPoint(cell));
        auto* item = itemObject->AddComponent<MultiBlock>();
        item->ItemType = ItemType::WoodBlock;
        item->Blocks.emplace_back(GameObject::Create("Cell", itemObject->transform())->AddComponent<Block>());
        if (meshed) {
            itemObject->AddComponent<MeshFilter>()->SetSharedMesh(cube);
            auto* renderer = itemObject->AddComponent<MeshRenderer>();
            renderer->SetSharedMaterial(looks[i % 2]);
            item->MeshRenderers.emplace_back(renderer);
            item->MaterialTypes.push_back(MaterialKind::Paintable);
        }
        item->SetEnabled(false);
        item->SetEnabled(true);
        item->SetRoot(s.root);
        s.items.push_back(item);
    }
    return s;
}

// Put of every item without a rebuild, then the rebuild the frame makes before drawing.
void PutIntoOneChunk(benchmark::State& state, bool meshed, const char* name) {
    Debug::SetStderrEnabled(false);
    const int n = static_cast<int>(state.range(0));
    benchratios::Counted counted(state, name, n);
    for (auto _ : state) {
        counted.Pause();
        Scene s = MakeChunk(n, meshed);
        counted.Resume();
        for (MultiBlock* item : s.items) s.root->Put(*item, false);
        RootChunkMap::RebuildAllDirty();
        counted.Pause();
        if (s.root->GetMatrix().size() != static_cast<size_t>(n) || s.root->MeshCombiner->ChunkCount() != 1)
            state.SkipWithError("not one full chunk");
        Engine::Reset();
        counted.Resume();
    }
    counted.Done();
    state.SetItemsProcessed(state.iterations() * n);
}
void BM_PutMeshedIntoOneChunk(benchmark::State& state) { PutIntoOneChunk(state, true, "BM_PutMeshedIntoOneChunk"); }
void BM_PutBareIntoOneChunk(benchmark::State& state) { PutIntoOneChunk(state, false, "BM_PutBareIntoOneChunk"); }
BENCHMARK(BM_PutMeshedIntoOneChunk)->Arg(125)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PutBareIntoOneChunk)->Arg(125)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("Our time over the plain loop's (1 = as fast):\n");
    reporter.PrintRatio("Root::Put of 10,000 one-cell items vs unordered_map insert", "BM_RootPut",
                        "BM_PlainMapInsert", true);
    reporter.PrintRatio("Put 1,000 meshed items into one chunk + rebuild vs without meshes",
                        "BM_PutMeshedIntoOneChunk/1000", "BM_PutBareIntoOneChunk/1000", true);
    reporter.PrintGrowth("Put of meshed items into one chunk + rebuild, 125 -> 1,000", "BM_PutMeshedIntoOneChunk/125",
                         125, "BM_PutMeshedIntoOneChunk/1000", 1000);
    return 0;
}
