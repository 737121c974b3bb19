// Level saves of 10,000 items: our writer and reader against nlohmann-json's own dump and parse of the
// same document, and our gzip member against zlib's one-shot calls on the same bytes.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "bench/BenchRatios.h"
#include "core/util/StringCompressor.h"
#include "engine/platform/Debug.h"
#include "saves/SaveJson.h"
#include "saves/SaveSlotFiles.h"

namespace {

constexpr int kItems = 10000;

LevelSave MakeLevel() {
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
    for (int i = 0; i < kItems; ++i) {
        MultiblockSave mb;
        char guid[40];
        std::snprintf(guid, sizeof guid, "%08x-7425-40de-944b-%012x", i * 2654435761u, i);
        mb.GUID = guid;
        mb.Position = {(i % 40) * 0.5f + 0.25f, (i / 1600) * 0.5f + 0.25f, ((i / 40) % 40) * 0.5f + 0.25f};
        mb.Rotation = {0, (i % 4) * 0.3826834f, 0, 0.9238795f};
        switch (i % 5) {
            case 0: mb.ItemType = ItemType::WoodBlock; break;
            case 1: mb.ItemType = ItemType::Cube; mb.Colors = {Color(0.8f, 0.1f, 0.1f, 1)}; break;
            case 2:
                mb.ItemType = ItemType::Switch;
                mb.Switch = SwitchSave{i % 2 == 0, i % 7};
                mb.Connection = ConnectionSave{ItemType::Switch, mb.GUID, {*mb.GUID}, 0};
                break;
            case 3: mb.ItemType = ItemType::LogicAnd; mb.Logic = LogicSave{true}; break;
            default: mb.ItemType = ItemType::MetalBlock; mb.IsGrounded = true; break;
        }
        (i % 2 ? dynamic : ground).Multiblocks.push_back(std::move(mb));
    }
    save.GroundRoot = std::move(ground);
    save.DynamicRoots.push_back(std::move(dynamic));
    return save;
}

const LevelSave& Level() {
    static const LevelSave level = MakeLevel();
    return level;
}
const std::string& Text() {
    static const std::string text = SaveJson::Write(Level());
    return text;
}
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
    for (auto _ : state) {
        std::string t = SaveJson::Write(Level());
        bytes = t.size();
        benchmark::DoNotOptimize(t);
    }
    state.counters["text_bytes"] = double(bytes);
}
BENCHMARK(BM_WriteText_Ours)->Unit(benchmark::kMillisecond);

void BM_WriteText_NlohmannDump(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        std::string t = Document().dump(2);
        bytes = t.size();
        benchmark::DoNotOptimize(t);
    }
    state.counters["text_bytes"] = double(bytes);
}
BENCHMARK(BM_WriteText_NlohmannDump)->Unit(benchmark::kMillisecond);

void BM_ReadText_Ours(benchmark::State& state) {
    for (auto _ : state) {
        auto read = SaveJson::ReadLevelSave(Text());
        if (!read) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadText_Ours)->Unit(benchmark::kMillisecond);

void BM_ReadText_NlohmannParse(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(Text());
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ReadText_NlohmannParse)->Unit(benchmark::kMillisecond);

void BM_Compress_OurMember(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        auto m = StringCompressor::CompressMember(Text());
        bytes = m.size();
        benchmark::DoNotOptimize(m);
    }
    state.counters["gz_bytes"] = double(bytes);
    state.counters["ratio"] = double(bytes) / double(Text().size());
}
BENCHMARK(BM_Compress_OurMember)->Unit(benchmark::kMillisecond);

void BM_Compress_ZlibCompress2(benchmark::State& state) {
    std::vector<uint8_t> out(compressBound(uLong(Text().size())));
    uLongf size = 0;
    for (auto _ : state) {
        size = uLongf(out.size());
        compress2(out.data(), &size, reinterpret_cast<const Bytef*>(Text().data()), uLong(Text().size()), Z_BEST_SPEED);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["z_bytes"] = double(size);
}
BENCHMARK(BM_Compress_ZlibCompress2)->Unit(benchmark::kMillisecond);

void BM_Decompress_Ours(benchmark::State& state) {
    for (auto _ : state) {
        auto t = StringCompressor::DecompressBytes(Member().data(), Member().size());
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_Decompress_Ours)->Unit(benchmark::kMillisecond);

void BM_Decompress_ZlibUncompress(benchmark::State& state) {
    std::vector<uint8_t> z(compressBound(uLong(Text().size())));
    uLongf zSize = uLongf(z.size());
    compress2(z.data(), &zSize, reinterpret_cast<const Bytef*>(Text().data()), uLong(Text().size()), Z_BEST_SPEED);
    std::string out(Text().size(), '\0');
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, z.data(), zSize);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Decompress_ZlibUncompress)->Unit(benchmark::kMillisecond);

// The worker's whole job and the loader's whole read: text, gzip, atomic file write; file, gunzip, records.
void BM_SaveFile_WriteAndRead(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / ("brickmor-savesbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "bench_5_bms.txt").string();
    for (auto _ : state) {
        std::string error;
        if (!SaveSlotFiles::WriteCompressed(path, SaveJson::Write(Level()), &error)) state.SkipWithError(error.c_str());
        auto text = SaveSlotFiles::ReadCompressed(path);
        auto read = SaveJson::ReadLevelSave(text.text);
        benchmark::DoNotOptimize(read);
    }
    state.counters["disk_bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove_all(dir);
    Debug::SetStderrEnabled(true);
}
BENCHMARK(BM_SaveFile_WriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("Our time over zlib's on the same %.1f MB save (1 = as fast):\n", double(Text().size()) / 1e6);
    reporter.PrintRatio("StringCompressor compress vs compress2", "BM_Compress_OurMember", "BM_Compress_ZlibCompress2",
                        true);
    reporter.PrintRatio("StringCompressor decompress vs uncompress", "BM_Decompress_Ours",
                        "BM_Decompress_ZlibUncompress", true);
    return 0;
}
