// Exporting a 100,000-triangle mesh as OBJ, STL and schematic, in MB/s of file written, against a plain
// buffered write of the same bytes (with and without the fsync our writers do before renaming); and the
// schematic's voxelising, in triangles per second, against a plain loop of the same triangle-box tests.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "core/util/TriangleBoxIntersection.h"
#include "engine/render/Mesh.h"
#include "export/ExportMesh.h"
#include "export/ObjExporter.h"
#include "export/SchematicExporter.h"
#include "export/StlExporter.h"

namespace {

// A rolling terrain of 224 x 224 quads (100,352 triangles) with normals and uvs.
std::shared_ptr<Mesh> Terrain() {
    // Built on the first call and shared afterwards. Callers fetch it before their timed loop, so
    // building it is not measured.
    static std::shared_ptr<Mesh> mesh = [] {
        const int n = 225;
        std::vector<Vector3> v, normals;
        std::vector<Vector2> uv;
        std::vector<int> t;
        for (int z = 0; z < n; ++z) {
            for (int x = 0; x < n; ++x) {
                const float h = 4.0f * std::sin(x * 0.11f) * std::cos(z * 0.07f);
                v.push_back({x * 0.5f, h, z * 0.5f});
                // The factors are the height's amplitude times its frequency on each axis: 4 *
                // 0.11 = 0.44 and 4 * 0.07 = 0.28. normalized() then brings the vector to unit
                // length.
                normals.push_back(Vector3(-std::cos(x * 0.11f) * 0.44f, 1.0f, std::sin(z * 0.07f) * 0.28f).normalized());
                // Dividing by n - 1 makes the last row and column land exactly on 1.
                uv.push_back({x / float(n - 1), z / float(n - 1)});
            }
        }
        for (int z = 0; z + 1 < n; ++z) {
            for (int x = 0; x + 1 < n; ++x) {
                // Corners of one quad: a and b on this row, c and d on the next. For x = 0, z = 0
                // they are 0, 1, 225 and 226, giving triangles (0, 225, 226) and (0, 226, 1),
                // which share the diagonal a-d. The loops stop one short of n because b and c need
                // a further column and row.
                const int a = z * n + x, b = a + 1, c = a + n, d = c + 1;
                t.insert(t.end(), {a, c, d, a, d, b});
            }
        }
        auto m = std::make_shared<Mesh>();
        m->SetName("Terrain");
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(normals));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(t));
        return m;
    }();
    return mesh;
}

const std::filesystem::path& Dir() {
    // The process id keeps two simultaneous runs out of each other's folder. The folder is made on
    // first use and main removes it.
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("brickmor-exportbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened yields an empty string, not an error; RunPlainWrite relies on
    // that.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writer needs a static Format(), a constructor from ExportOptions, WriteMesh and Dispose. Each
// iteration exports to the same path again, and the last file stays on disk as the input of
// RunPlainWrite.
template <class Writer>
void RunExport(benchmark::State& state, const char* key, const std::string& name, float scale) {
    const std::string path = (Dir() / name).string();
    auto mesh = Terrain();
    benchratios::Counted counted(state, key);
    for (auto _ : state) {
        Writer writer(ExportOptions(Writer::Format(), path, scale));
        writer.WriteMesh(ExportMesh(mesh));
        // Inside the loop, so the cost of finishing the export counts as well.
        writer.Dispose();
    }
    counted.Done();
    // Read only after the loop, once a writer has been disposed; file_size throws if nothing is at
    // the path.
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = double(bytes) / 1e6;
}

// The same bytes through a plain buffered stream; `sync` adds the fsync our writers do before the rename.
void RunPlainWrite(benchmark::State& state, const char* key, const std::string& exported, bool sync) {
    const std::string bytes = ReadAll(Dir() / exported);
    // Happens when a filter selects a plain write without its export, since only RunExport creates
    // the file.
    if (bytes.empty()) {
        state.SkipWithError("run the export benchmark first");
        return;
    }
    // A name of its own, so the exported file stays intact for the synced variant that reads it
    // later.
    const std::string path = (Dir() / ("plain-" + exported)).string();
    benchratios::Counted counted(state, key);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // Must come before the first write, as setvbuf is only valid on an untouched stream. The
        // buffer is 256 KiB and the loop below hands over 64 KiB at a time.
        std::setvbuf(f, nullptr, _IOFBF, 1 << 18);
        // The last chunk is cut to what remains: 150,000 bytes go out as 65,536, 65,536 and
        // 18,928.
        for (std::size_t at = 0; at < bytes.size(); at += 1 << 16)
            std::fwrite(bytes.data() + at, 1, std::min<std::size_t>(1 << 16, bytes.size() - at), f);
        // fsync sees only what the kernel already holds, so the stream's own buffer has to be
        // emptied first.
        std::fflush(f);
        if (sync) ::fsync(::fileno(f));
        std::fclose(f);
    }
    counted.Done();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// The exporter's own work before its file: every triangle into the octree.
void RunVoxelise(benchmark::State& state) {
    auto mesh = Terrain();
    benchratios::Counted counted(state, "BM_VoxeliseSchematic");
    for (auto _ : state) {
        // Scale 1 keeps the mesh's own units, which matches the unit cells of the plain loop.
        SchematicExporter writer(ExportOptions(SchematicExporter::Format(), (Dir() / "unused.schematic").string(), 1));
        writer.WriteMesh(ExportMesh(mesh));
        // RunExport goes straight from WriteMesh to Dispose; here the export is abandoned in
        // between, as only the triangle work is of interest.
        writer.Abandon();
        writer.Dispose();
    }
    counted.Done();
    // The library multiplies this by the iterations and divides by the time: 100,352 triangles at
    // 50 ms an iteration show as about 2 million per second.
    state.counters["triangles_per_s"] =
        benchmark::Counter(static_cast<double>(mesh->triangles().size() / 3), benchmark::Counter::kIsIterationInvariantRate);
}

// The plain way to the same cells: each triangle against every unit cell of its bounds, one exact test each.
void RunPlainTriangleBoxLoop(benchmark::State& state) {
    auto mesh = Terrain();
    const std::vector<int> t = mesh->triangles();
    // Indices are resolved here, before timing, so that p[k], p[k + 1] and p[k + 2] are one
    // triangle and the measured loop does only bounds and box tests.
    std::vector<Vector3> p;  // corners as the exporter sees them (right-handed Y-up: z negated)
    for (const int i : t) {
        const Vector3 v = mesh->vertices()[static_cast<std::size_t>(i)];
        p.push_back({v.x, v.y, -v.z});
    }
    benchratios::Counted counted(state, "BM_VoxelisePlainTriangleBoxLoop");
    for (auto _ : state) {
        std::size_t overlaps = 0;
        for (std::size_t k = 0; k + 2 < p.size(); k += 3) {
            const Vector3 lo = Vector3::Min(Vector3::Min(p[k], p[k + 1]), p[k + 2]);
            const Vector3 hi = Vector3::Max(Vector3::Max(p[k], p[k + 1]), p[k + 2]);
            // floor rounds down for negative coordinates too, so -0.3 starts at cell -1. The upper
            // bound is inclusive: a triangle spanning x from 1.5 to 2.0 is tested against cells 1
            // and 2, as it touches the face they share.
            for (float x = std::floor(lo.x); x <= hi.x; x += 1)
                for (float y = std::floor(lo.y); y <= hi.y; y += 1)
                    for (float z = std::floor(lo.z); z <= hi.z; z += 1)
                        overlaps += TriangleBoxIntersection::Overlaps({x, y, z}, {x + 1, y + 1, z + 1}, p[k], p[k + 1],
                                                                      p[k + 2]);
        }
        // Keeps the compiler from dropping the tests. The sum counts triangle-cell pairs, so a
        // cell crossed by three triangles adds three.
        benchmark::DoNotOptimize(overlaps);
    }
    counted.Done();
    state.counters["triangles_per_s"] =
        benchmark::Counter(static_cast<double>(t.size() / 3), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// Thin wrappers that give BENCHMARK a plain function to register. The key each one hands on
// repeats its own name, and main asks for the ratios by the same strings.
static void BM_VoxeliseSchematic(benchmark::State& s) { RunVoxelise(s); }
static void BM_VoxelisePlainTriangleBoxLoop(benchmark::State& s) { RunPlainTriangleBoxLoop(s); }
static void BM_ExportObj(benchmark::State& s) { RunExport<ObjExporter>(s, "BM_ExportObj", "terrain.obj", 1.0f); }
static void BM_ExportStl(benchmark::State& s) { RunExport<StlExporter>(s, "BM_ExportStl", "terrain.stl", 1.0f); }
static void BM_ExportSchematic(benchmark::State& s) {
    RunExport<SchematicExporter>(s, "BM_ExportSchematic", "terrain.schematic", 1.0f);
}
static void BM_PlainWriteObj(benchmark::State& s) { RunPlainWrite(s, "BM_PlainWriteObj", "terrain.obj", false); }
static void BM_PlainWriteStl(benchmark::State& s) { RunPlainWrite(s, "BM_PlainWriteStl", "terrain.stl", false); }
static void BM_PlainWriteSchematic(benchmark::State& s) {
    RunPlainWrite(s, "BM_PlainWriteSchematic", "terrain.schematic", false);
}
static void BM_PlainWriteObjSynced(benchmark::State& s) { RunPlainWrite(s, "BM_PlainWriteObjSynced", "terrain.obj", true); }
static void BM_PlainWriteStlSynced(benchmark::State& s) { RunPlainWrite(s, "BM_PlainWriteStlSynced", "terrain.stl", true); }
static void BM_PlainWriteSchematicSynced(benchmark::State& s) {
    RunPlainWrite(s, "BM_PlainWriteSchematicSynced", "terrain.schematic", true);
}

// Benchmarks run in the order of registration, so the three exports must stay ahead of the plain
// writes that read their files.
BENCHMARK(BM_ExportObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportStl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSchematic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteStl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteSchematic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteObjSynced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteStlSynced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteSchematicSynced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoxeliseSchematic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoxelisePlainTriangleBoxLoop)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    // Safe only after RunAll, when no benchmark needs the exported files any more; the ratios
    // below work from recorded times.
    std::filesystem::remove_all(Dir());
    std::printf("Share of the plain buffered write's bandwidth (plain time / ours):\n");
    // The plain time is the first operand here, so the result is a share: 2 ms plain against 8 ms
    // exporting prints 0.25, and higher is better.
    reporter.PrintRatio("STL vs plain write", "BM_PlainWriteStl", "BM_ExportStl", true);
    reporter.PrintRatio("STL vs plain write with fsync", "BM_PlainWriteStlSynced", "BM_ExportStl", false);
    reporter.PrintRatio("OBJ vs plain write", "BM_PlainWriteObj", "BM_ExportObj", true);
    reporter.PrintRatio("OBJ vs plain write with fsync", "BM_PlainWriteObjSynced", "BM_ExportObj", false);
    reporter.PrintRatio("Schematic vs plain write", "BM_PlainWriteSchematic", "BM_ExportSchematic", true);
    std::printf("Triangles voxelised per second, ours over the plain triangle-box loop (plain time / ours):\n");
    reporter.PrintRatio("Schematic octree vs plain loop", "BM_VoxelisePlainTriangleBoxLoop", "BM_VoxeliseSchematic",
                        true);
    return 0;
}
