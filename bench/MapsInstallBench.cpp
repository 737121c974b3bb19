// Installing a downloaded map: a 2,000-entry, 50 MB archive unpacked by MapArchive (every entry's
// name, kind, count and inflated size checked, into a staging folder that then takes the target's
// place) against a plain libzip loop that writes the same entries straight into the target
// unchecked. Figures: ms per install; the ratio is printed after the run with our build type.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "engine/platform/Debug.h"
#include "saves/catalog/MapArchive.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 2000;
constexpr std::size_t kEntryBytes = 50u * 1000 * 1000 / kEntries;

const fs::path& Root() {
    static const fs::path root = fs::temp_directory_path() / ("brickmor-bench-maps-" + std::to_string(getpid()));
    return root;
}

// downloads/Big-Linux.zip: 2,000 deflated entries of 25 KB in 20 folders, made once.
const fs::path& Archive() {
    static const fs::path archive = [] {
        const fs::path path = Root() / "downloads" / "Big-Linux.zip";
        fs::create_directories(path.parent_path());
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        std::mt19937 random(7);
        static std::vector<std::string> bodies;  // libzip reads the buffers at close
        bodies.reserve(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            std::string body(kEntryBytes, '\0');
            for (std::size_t b = 0; b < body.size(); ++b) body[b] = char(random() % 16 + 'a');  // half compressible
            bodies.push_back(std::move(body));
            zip_source_t* src = zip_source_buffer(z, bodies.back().data(), bodies.back().size(), 0);
            const std::string name = "Linux/part" + std::to_string(i % 20) + "/chunk" + std::to_string(i);
            const zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
            zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
        }
        zip_close(z);
        bodies.clear();
        return path;
    }();
    return archive;
}

void Clear(const fs::path& target) { fs::remove_all(target); }

void BM_CheckedInstall(benchmark::State& state) {
    const fs::path& archive = Archive();
    const fs::path target = Root() / "maps" / "Big";
    benchratios::Counted counted(state, "BM_CheckedInstall");
    for (auto _ : state) {
        std::string error;
        if (!MapArchive::Install(archive, target, &error)) state.SkipWithError(error.c_str());
        counted.Pause();
        Clear(target);
        counted.Resume();
    }
}

void BM_PlainLibzip(benchmark::State& state) {
    const fs::path& archive = Archive();
    const fs::path target = Root() / "plain" / "Big";
    std::vector<char> buffer(1 << 16);
    benchratios::Counted counted(state, "BM_PlainLibzip");
    for (auto _ : state) {
        int err = 0;
        zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
        const zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const fs::path out = target / zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
            fs::create_directories(out.parent_path());
            zip_file_t* in = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
            std::FILE* file = std::fopen(out.c_str(), "wb");
            for (zip_int64_t got; (got = zip_fread(in, buffer.data(), buffer.size())) > 0;)
                std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), file);
            std::fclose(file);
            zip_fclose(in);
        }
        zip_close(z);
        counted.Pause();
        Clear(target);
        counted.Resume();
    }
}

BENCHMARK(BM_CheckedInstall)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainLibzip)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    Debug::SetStderrEnabled(false);
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    reporter.PrintRatio("checked install into a staging folder / plain libzip loop", "BM_CheckedInstall",
                        "BM_PlainLibzip", false);
    fs::remove_all(Root());
    return 0;
}
