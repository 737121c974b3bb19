// Level saves of 10,000 items: our writer and reader against nlohmann-json's own dump and parse of the
// same document, and our gzip member against zlib's one-shot calls on the same bytes; and how writing
// and reading grow from 1,000 to 100,000 items.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "bench/BenchRatios.h"
#include "core/Root.h"
#include "core/templates/ItemTemplates.h"
#include "core/util/StringCompressor.h"
#include "engine/scene/Engine.h"
#include "engine/platform/Debug.h"
#include "saves/SaveJson.h"
#include "saves/SaveSlotFiles.h"
#include "tests/saves/MixedItem.h"
#include "tests/saves/restore/TemplateSaveTrip.h"

namespace {

// The default size of the shared level, text, document and gzip member, so the comparisons with
// both libraries work on one and the same save.
constexpr int kItems = 10000;

// Builds the same level for a given count each time. Items alternate between the two Roots, even
// ones on the ground and odd ones on the dynamic Root, so 10,000 items give 5,000 each.
LevelSave MakeLevel(int items) {
    LevelSave save;
    save.Version = 5;
    save.MapName = "BigWorld";
    save.PlayerPosition = {-5.397392f, 0.0798565149f, 20.155f};
    save.PlayerRotation = {0, 0.3826834f, 0, 0.9238795f};
    save.QuickAccess = std::vector<int32_t>(15, -1);
    RootSave ground;
    ground.GUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    RootSave dynamic;
    dynamic.GUID = "b5f6e7d8-1a2b-4c3d-8e9f-0a1b2c3d4e5f";
    dynamic.Mass = 2500;
    // Above the ground's cells, as a built machine stands: bodies of two Roots never share cells.
    dynamic.Position = {0, 5, 0};
    for (int i = 0; i < items; ++i) {
        (i % 2 ? dynamic : ground).Multiblocks.push_back(MixedItem(i));
    }
    // Moved in only once both Roots are filled; they are not used afterwards.
    save.GroundRoot = std::move(ground);
    save.DynamicRoots.push_back(std::move(dynamic));
    return save;
}

// Builds each size once and keeps it. The map's nodes do not move, so a returned reference stays
// valid when another size is added later.
const LevelSave& Level(int items = kItems) {
    static std::map<int, LevelSave> levels;
    auto& level = levels[items];
    // A fresh entry has no Version yet, while MakeLevel sets 5, so this doubles as the "not built"
    // mark.
    if (!level.Version) level = MakeLevel(items);
    return level;
}
// Cached like Level, with an empty string as the mark of a text not yet written.
const std::string& Text(int items = kItems) {
    static std::map<int, std::string> texts;
    auto& text = texts[items];
    if (text.empty()) text = SaveJson::Write(Level(items));
    return text;
}
// Parsed from our own text, so nlohmann-json dumps exactly the content that our writer writes.
const nlohmann::json& Document() {
    static const nlohmann::json doc = nlohmann::json::parse(Text());
    return doc;
}
const std::vector<uint8_t>& Member() {
    static const std::vector<uint8_t> member = StringCompressor::CompressMember(Text());
    return member;
}

void BM_WriteText_Ours(benchmark::State& state) {
    size_t bytes = 0;
    benchratios::Counted counted(state, "BM_WriteText_Ours");
    for (auto _ : state) {
        // The string is created and released in each iteration, as in the dump benchmark, so both
        // pay for their allocations.
        std::string t = SaveJson::Write(Level());
        bytes = t.size();
        benchmark::DoNotOptimize(t);
    }
    counted.Done();
    state.counters["text_bytes"] = double(bytes);
}
BENCHMARK(BM_WriteText_Ours)->Unit(benchmark::kMillisecond);

void BM_WriteText_NlohmannDump(benchmark::State& state) {
    size_t bytes = 0;
    benchratios::Counted counted(state, "BM_WriteText_NlohmannDump");
    for (auto _ : state) {
        // Indented by two spaces. The text_bytes counter of both writers shows how far the two
        // outputs differ in size.
        std::string t = Document().dump(2);
        bytes = t.size();
        benchmark::DoNotOptimize(t);
    }
    counted.Done();
    state.counters["text_bytes"] = double(bytes);
}
BENCHMARK(BM_WriteText_NlohmannDump)->Unit(benchmark::kMillisecond);

void BM_ReadText_Ours(benchmark::State& state) {
    benchratios::Counted counted(state, "BM_ReadText_Ours");
    for (auto _ : state) {
        auto read = SaveJson::ReadLevelSave(Text());
        if (!read) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read);
    }
    counted.Done();
}
BENCHMARK(BM_ReadText_Ours)->Unit(benchmark::kMillisecond);

void BM_ReadText_NlohmannParse(benchmark::State& state) {
    benchratios::Counted counted(state, "BM_ReadText_NlohmannParse");
    for (auto _ : state) {
        // Throws on malformed text, but main has already parsed this very text once through
        // Document().
        auto doc = nlohmann::json::parse(Text());
        benchmark::DoNotOptimize(doc);
    }
    counted.Done();
}
BENCHMARK(BM_ReadText_NlohmannParse)->Unit(benchmark::kMillisecond);

void BM_Compress_OurMember(benchmark::State& state) {
    size_t bytes = 0;
    benchratios::Counted counted(state, "BM_Compress_OurMember");
    for (auto _ : state) {
        auto m = StringCompressor::CompressMember(Text());
        bytes = m.size();
        benchmark::DoNotOptimize(m);
    }
    counted.Done();
    state.counters["gz_bytes"] = double(bytes);
    // Compressed size over text size, so smaller is better: 0.1 means a tenth of the original.
    state.counters["ratio"] = double(bytes) / double(Text().size());
}
BENCHMARK(BM_Compress_OurMember)->Unit(benchmark::kMillisecond);

void BM_Compress_ZlibCompress2(benchmark::State& state) {
    // compressBound gives the worst-case size, so the output always fits. The buffer is reused,
    // which leaves its allocation out of the time.
    std::vector<uint8_t> out(compressBound(uLong(Text().size())));
    uLongf size = 0;
    benchratios::Counted counted(state, "BM_Compress_ZlibCompress2");
    for (auto _ : state) {
        // compress2 reads size as the room available and overwrites it with the length produced.
        // Without this reset, the second pass would offer only as much room as the first result
        // took.
        size = uLongf(out.size());
        // The result has zlib's own wrapper, not a gzip one, so z_bytes and gz_bytes differ by
        // more than the compression itself.
        compress2(out.data(), &size, reinterpret_cast<const Bytef*>(Text().data()), uLong(Text().size()), Z_BEST_SPEED);
        benchmark::DoNotOptimize(out.data());
    }
    counted.Done();
    state.counters["z_bytes"] = double(size);
}
BENCHMARK(BM_Compress_ZlibCompress2)->Unit(benchmark::kMillisecond);

void BM_Decompress_Ours(benchmark::State& state) {
    benchratios::Counted counted(state, "BM_Decompress_Ours");
    for (auto _ : state) {
        // Member() is filled before the runs start, so only the decompression and its result are
        // timed.
        auto t = StringCompressor::DecompressBytes(Member().data(), Member().size());
        benchmark::DoNotOptimize(t);
    }
    counted.Done();
}
BENCHMARK(BM_Decompress_Ours)->Unit(benchmark::kMillisecond);

void BM_Decompress_ZlibUncompress(benchmark::State& state) {
    std::vector<uint8_t> z(compressBound(uLong(Text().size())));
    uLongf zSize = uLongf(z.size());
    // Compressed once, outside the timed loop; zSize shrinks from the buffer's size to the real
    // length, which uncompress needs as its input length.
    compress2(z.data(), &zSize, reinterpret_cast<const Bytef*>(Text().data()), uLong(Text().size()), Z_BEST_SPEED);
    // uncompress cannot grow its output, so the buffer has the exact length of the text from the
    // start.
    std::string out(Text().size(), '\0');
    benchratios::Counted counted(state, "BM_Decompress_ZlibUncompress");
    for (auto _ : state) {
        // Again both input and output: the capacity going in, the length written coming out.
        uLongf size = uLongf(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, z.data(), zSize);
        benchmark::DoNotOptimize(out.data());
    }
    counted.Done();
}
BENCHMARK(BM_Decompress_ZlibUncompress)->Unit(benchmark::kMillisecond);

// The worker's whole job and the loader's whole read: text, gzip, atomic file write; file, gunzip, records.
void BM_SaveFile_WriteAndRead(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    // The process id keeps two runs on one machine from writing to, or removing, each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("brickmor-savesbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "bench_5_bms.txt").string();
    benchratios::Counted counted(state, "BM_SaveFile_WriteAndRead");
    for (auto _ : state) {
        std::string error;
        // Serialising is inside the timed loop together with compression and the file write, and
        // the same path is written again in each iteration.
        if (!SaveSlotFiles::WriteCompressed(path, SaveJson::Write(Level()), &error)) state.SkipWithError(error.c_str());
        auto text = SaveSlotFiles::ReadCompressed(path);
        auto read = SaveJson::ReadLevelSave(text.text);
        benchmark::DoNotOptimize(read);
    }
    counted.Done();
    // Has to be read before the folder is removed on the next line.
    state.counters["disk_bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove_all(dir);
    Debug::SetStderrEnabled(true);
}
BENCHMARK(BM_SaveFile_WriteAndRead)->Unit(benchmark::kMillisecond);

// Opening the level as the loader does: the text read, then restored onto a fresh ground Root from the
// item templates (items, their meshes and bodies) until "SaveLoaded"; the read alone is BM_ReadText_Ours.
void BM_OpenLevel(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    size_t restored = 0;
    benchratios::Counted counted(state, "BM_OpenLevel");
    for (auto _ : state) {
        // Begins the untimed setup; every Pause in this loop is matched by a Resume before the
        // next timed stretch.
        counted.Pause();
        Engine::Reset();
        ItemTemplates::RegisterAll();
        Root* ground = restore_test::TerrainRoot();
        counted.Resume();
        auto read = SaveJson::ReadLevelSave(Text());
        if (!read) {
            state.SkipWithError(read.error.c_str());
            // After SkipWithError the loop has to be left by hand; there is also no level to
            // restore.
            break;
        }
        const bool loaded = restore_test::RestoreLevel(*read.value, *ground);
        counted.Pause();
        if (!loaded) state.SkipWithError("the level did not finish loading");
        // Taken before the reset below, after which ground is not touched again.
        restored = ground->GetMatrix().size();
        Engine::Reset();
        counted.Resume();
    }
    counted.Done();
    state.counters["ground_cells"] = double(restored);
    Debug::SetStderrEnabled(true);
}
BENCHMARK(BM_OpenLevel)->Unit(benchmark::kMillisecond);

// The same writer and reader at 1,000, 10,000 and 100,000 items.
void BM_WriteText_Items(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    // Fetched before the timer starts: the first call for a size builds the whole level, which for
    // 100,000 items would swamp the measurement.
    const LevelSave& level = Level(items);
    benchratios::Counted counted(state, "BM_WriteText_Items", items);
    for (auto _ : state) {
        std::string t = SaveJson::Write(level);
        benchmark::DoNotOptimize(t);
    }
    counted.Done();
    state.SetItemsProcessed(state.iterations() * items);
}
// The three sizes appear in the names as "/1000", "/10000" and "/100000", which the growth lines
// in main refer to.
BENCHMARK(BM_WriteText_Items)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadText_Items(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    // The first call for a size may build the level and write its text too, so it also stays
    // outside the loop.
    const std::string& text = Text(items);
    benchratios::Counted counted(state, "BM_ReadText_Items", items);
    for (auto _ : state) {
        auto read = SaveJson::ReadLevelSave(text);
        if (!read) {
            state.SkipWithError(read.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    counted.Done();
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["text_bytes"] = double(text.size());
}
BENCHMARK(BM_ReadText_Items)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The shared inputs are made before any timed loop.
    Level();
    // The order follows the dependencies: the text is written from the level, and the document and
    // the gzip member are both made from the text.
    Text();
    Document();
    Member();
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    // Megabytes are counted as millions of bytes: 3,500,000 bytes print as 3.5 MB.
    std::printf("Our time over nlohmann-json's on the same %.1f MB save (1 = as fast):\n", double(Text().size()) / 1e6);
    reporter.PrintRatio("save text write vs dump", "BM_WriteText_Ours", "BM_WriteText_NlohmannDump", true);
    reporter.PrintRatio("save text read vs parse", "BM_ReadText_Ours", "BM_ReadText_NlohmannParse", true);
    // Opening includes the read, so the ratio is the read plus the restore over the read: 3 would
    // mean that restoring takes about twice as long as reading.
    reporter.PrintRatio("opening the level (read, restore, meshes, bodies) vs the read alone", "BM_OpenLevel",
                        "BM_ReadText_Ours", true);
    std::printf("Our time over zlib's on the same save (1 = as fast):\n");
    reporter.PrintRatio("StringCompressor compress vs compress2", "BM_Compress_OurMember", "BM_Compress_ZlibCompress2",
                        true);
    reporter.PrintRatio("StringCompressor decompress vs uncompress", "BM_Decompress_Ours",
                        "BM_Decompress_ZlibUncompress", true);
    std::printf("Growth with the item count (1 = linear):\n");
    // The item counts are passed beside the names so that the growth in time can be set against
    // the growth in items. Two steps of ten show whether a cost that looks linear for small saves
    // stays so for large ones.
    reporter.PrintGrowth("save text write, 1,000 -> 10,000 items", "BM_WriteText_Items/1000", 1000,
                         "BM_WriteText_Items/10000", 10000);
    reporter.PrintGrowth("save text write, 10,000 -> 100,000 items", "BM_WriteText_Items/10000", 10000,
                         "BM_WriteText_Items/100000", 100000);
    reporter.PrintGrowth("save text read, 1,000 -> 10,000 items", "BM_ReadText_Items/1000", 1000,
                         "BM_ReadText_Items/10000", 10000);
    reporter.PrintGrowth("save text read, 10,000 -> 100,000 items", "BM_ReadText_Items/10000", 10000,
                         "BM_ReadText_Items/100000", 100000);
    return 0;
}
