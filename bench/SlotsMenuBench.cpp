// The load-game screen's listing and row fill for 1,000 save files (the folder listed, each name
// split, a row made and filled with name, date and size), against a plain directory listing with a
// stat of each file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "BenchRatios.h"
#include "PlainListing.h"
#include "app/menus/MenuScene.h"
#include "app/menus/SlotsMenu.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSaves = 1000;

// Makes the folder and its files on the first call, so both benchmarks list the same directory.
// The process id in the name keeps two runs at once apart. The suffix alternates: file 0 is
// level_0_5_sss.txt and file 1 is level_1_5_bms.txt.
const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("brickmor-slots-bench-" + std::to_string(::getpid()));
        fs::create_directories(f);
        for (int i = 0; i < kSaves; ++i)
            std::ofstream(f / ("level_" + std::to_string(i) + (i % 2 ? "_5_bms.txt" : "_5_sss.txt"))) << "saved level";
        return f;
    }();
    return folder;
}

void BM_SlotsMenuFill(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    // This call also creates the files if they do not exist yet, well before the timed loop.
    Application::SetPersistentDataPath(Folder().string());
    Engine::Reset();
    MenuScene::Build();
    auto* slots = GameObject::FindObjectOfType<SlotsMenu>(true);
    for (auto _ : state) {
        // The same menu is filled again on each pass, so from the second pass on the time includes
        // whatever Fill does about the rows already there.
        slots->Fill();
        benchmark::DoNotOptimize(slots);
    }
    state.SetItemsProcessed(state.iterations() * kSaves);
    Engine::Reset();
}
BENCHMARK(BM_SlotsMenuFill)->Unit(benchmark::kMillisecond);

void BM_PlainListingWithStat(benchmark::State& state) { benchratios::PlainListingWithStat(state, Folder(), kSaves); }
BENCHMARK(BM_PlainListingWithStat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("The load-game screen with 1,000 save files:\n");
    reporter.PrintRatio("slots listing + row fill vs plain listing with a stat each", "BM_SlotsMenuFill",
                        "BM_PlainListingWithStat", true);
    std::error_code error;
    // Runs after the benchmarks, which need the files. The error code overload reports a failed
    // delete without throwing.
    fs::remove_all(Folder(), error);
    return 0;
}
