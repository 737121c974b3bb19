// A chunk rebuild (RebuildTypeMesh of one kind in a full chunk: 1,000 one-cell items in chunk
// [1, 1, 1], two painted looks) against the plain loop under it: transforming and appending the
// same vertices and indices into one buffer. Prints both, their ratio and our build type.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// `parts` keeps each item's renderer, through which the plain loop reaches the same meshes and
// transforms that went into the chunk.
struct FullChunk {
    Root* root = nullptr;
    RootChunkMesh* chunk = nullptr;
    std::vector<MeshRenderer*> parts;
};

FullChunk& Scene() {
    // Built once and shared by both benchmarks. The pointers it holds last only while the engine's
    // scene does, so neither benchmark may reset the engine.
    static FullChunk scene = [] {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        FullChunk s;
        GameObject* go = GameObject::Create("Root");
        s.root = go->AddComponent<Root>();
        auto cube = Primitives::Cube({0.5f, 0.5f, 0.5f});
        std::shared_ptr<Material> looks[2] = {std::make_shared<Material>(), std::make_shared<Material>()};
        looks[0]->SetColor("_SecondaryColor", {1, 0, 0, 1});
        looks[1]->SetColor("_SecondaryColor", {0, 0, 1, 1});
        // Ten points along each axis, 10 to 19, give the 1,000 items.
        for (int x = 10; x < 20; ++x)
            for (int y = 10; y < 20; ++y)
                for (int z = 10; z < 20; ++z) {
                    GameObject* itemObject = GameObject::Create("Item", go->transform());
                    itemObject->transform()->SetLocalPosition(Root::LocalPositionFromPoint({x, y, z}));
                    auto* item = itemObject->AddComponent<MultiBlock>();
                    item->ItemType = ItemType::WoodBlock;
                    item->Blocks.emplace_back(GameObject::Create("Cell", itemObject->transform())->AddComponent<Block>());
                    itemObject->AddComponent<MeshFilter>()->SetSharedMesh(cube);
                    auto* renderer = itemObject->AddComponent<MeshRenderer>();
                    // Alternates like a three-dimensional chessboard, 500 items a look: (10, 10,
                    // 10) sums to 30 and takes the first, (10, 10, 11) the second.
                    renderer->SetSharedMaterial(looks[(x + y + z) % 2]);
                    item->MeshRenderers.emplace_back(renderer);
                    item->MaterialTypes.push_back(MaterialKind::Paintable);
                    item->SetEnabled(false);
                    item->SetEnabled(true);
                    s.root->Put(*item, false);
                    s.parts.push_back(renderer);
                }
        // Looked up after the items are put in; a null result is caught by the check in the
        // benchmark.
        s.chunk = s.root->MeshCombiner->GetChunkByAddress(1, 1, 1);
        return s;
    }();
    return scene;
}

void BM_RebuildTypeMeshFullChunk(benchmark::State& state) {
    FullChunk& s = Scene();
    // A partly filled chunk would make the rebuild look cheap next to the plain loop, which goes
    // through all the parts.
    if (!s.chunk || s.chunk->GetMultiBlocks().size() != 1000) {
        state.SkipWithError("the chunk is not full");
        return;
    }
    benchratios::Counted counted(state, "BM_RebuildTypeMeshFullChunk");
    for (auto _ : state) s.chunk->RebuildTypeMesh(ItemType::WoodBlock);
    // Ends the count here; the destructor calls Done again, which then returns at once.
    counted.Done();
}
BENCHMARK(BM_RebuildTypeMeshFullChunk)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopSameVertices(benchmark::State& state) {
    FullChunk& s = Scene();
    // Taken once outside the loop, as the root does not move while it runs.
    const Matrix4x4 toLocal = s.root->transform()->worldToLocalMatrix();
    std::vector<Vector3> positions;
    std::vector<int> indices;
    benchratios::Counted counted(state, "BM_PlainLoopSameVertices");
    for (auto _ : state) {
        // Clearing keeps the capacity, so after the first pass the appends need no new memory and
        // the loop measures little but transforming and copying.
        positions.clear();
        indices.clear();
        for (MeshRenderer* r : s.parts) {
            const Mesh& mesh = *r->GetComponent<MeshFilter>()->sharedMesh();
            // Goes from the item's space to the world and from there to the root's space, so the
            // merged vertices are relative to the root.
            const Matrix4x4 m = toLocal * r->transform()->localToWorldMatrix();
            // Taken before the item's vertices are appended, since its indices count from its own
            // first vertex. With 24 vertices a mesh, index 0 of the second item becomes 24.
            const int base = static_cast<int>(positions.size());
            for (const Vector3& v : mesh.vertices()) positions.push_back(m.MultiplyPoint3x4(v));
            for (int i : mesh.GetTriangles(0)) indices.push_back(base + i);
        }
        // Both buffers are marked as used; otherwise the compiler could drop work whose result is
        // never read.
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(indices.data());
    }
    counted.Done();
}
BENCHMARK(BM_PlainLoopSameVertices)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("Our time over the plain loop's (1 = as fast):\n");
    // Uses CPU time; with ours on top, 2.000 would mean that the rebuild takes twice as long as
    // the plain loop.
    reporter.PrintRatio("RebuildTypeMesh of a full chunk vs plain transform and append",
                        "BM_RebuildTypeMeshFullChunk", "BM_PlainLoopSameVertices", true);
    return 0;
}
