// Cost of Mesh::CombineMeshes (a chunk rebuild merges many item meshes) against the plain loop it
// sits on: transforming and appending the same positions and indices into vectors.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/BenchRatios.h"

#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace {
// Lays the cubes out on a 10 by 10 floor, one layer per hundred, each with its own yaw. Entry 237
// sits at x 7, y 2, z 3 and is turned 1659 % 360 = 219 degrees. Both benchmarks call this, so they
// merge identical input.
std::vector<CombineInstance> Entries(int count) {
    auto cube = Primitives::Cube();
    std::vector<CombineInstance> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({cube, 0, Matrix4x4::TRS({float(i % 10), float(i / 100), float((i / 10) % 10)},
                                                   Quaternion::Euler(0, float(i * 7 % 360), 0), Vector3::one)});
    return entries;
}
}  // namespace

static void BM_CombineMeshesMerged(benchmark::State& state) {
    const auto entries = Entries(int(state.range(0)));
    benchratios::Counted counted(state, "BM_CombineMeshesMerged", state.range(0));
    for (auto _ : state) {
        // A new mesh each time, so its allocation and release are part of the measured cost, as
        // they are for the plain loop's vectors.
        Mesh out;
        out.CombineMeshes(entries, true, true);
        benchmark::DoNotOptimize(out.vertices().data());
    }
    counted.Done();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CombineMeshesMerged)->Arg(100)->Arg(1000);

static void BM_PlainLoopPositionsAndIndices(benchmark::State& state) {
    const auto entries = Entries(int(state.range(0)));
    benchratios::Counted counted(state, "BM_PlainLoopPositionsAndIndices", state.range(0));
    for (auto _ : state) {
        // Created inside the loop and not reserved, so their growth is timed too.
        std::vector<Vector3> positions, normals;
        std::vector<Vector2> uv;
        std::vector<int> indices;
        for (const CombineInstance& e : entries) {
            // Must be read before this mesh's vertices are appended: it is where they will start.
            // With meshes of 24 vertices, index 5 of the second one would become 29.
            const int base = int(positions.size());
            // Normals need the inverse transpose to stay perpendicular under uneven scale. With
            // the unit scale used here it equals the plain rotation, but the work is done all the
            // same.
            const Matrix4x4 n = e.transform.inverse().transpose();
            for (const Vector3& v : e.mesh->vertices()) positions.push_back(e.transform.MultiplyPoint3x4(v));
            for (const Vector3& v : e.mesh->normals()) normals.push_back(n.MultiplyVector(v).normalized());
            uv.insert(uv.end(), e.mesh->uv().begin(), e.mesh->uv().end());
            for (int i : e.mesh->GetTriangles(0)) indices.push_back(base + i);
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(indices.data());
    }
    counted.Done();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Each argument becomes a suffix of the benchmark's name, such as "/100", and main looks the
// results up by those full names.
BENCHMARK(BM_PlainLoopPositionsAndIndices)->Arg(100)->Arg(1000);

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("Our time over the plain loop's (1 = as fast):\n");
    reporter.PrintRatio("CombineMeshes of 100 cubes vs plain transform and append", "BM_CombineMeshesMerged/100",
                        "BM_PlainLoopPositionsAndIndices/100", true);
    reporter.PrintRatio("CombineMeshes of 1,000 cubes vs plain transform and append", "BM_CombineMeshesMerged/1000",
                        "BM_PlainLoopPositionsAndIndices/1000", true);
    return 0;
}
