// Opening the blueprint browser on 500 pictures that were read once before (each trusted through
// its "md5:" entry, so none is parsed): the folder listed newest first, each entry looked up and a
// row bound per picture, against a plain directory listing with a stat of each file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchRatios.h"
#include "PlainListing.h"
#include "app/blueprints/BlueprintScreens.h"
#include "app/blueprints/LoadBlueprintPopup.h"
#include "app/blueprints/LocalBluePrintsScrollView.h"
#include "core/records/BlueprintSave.h"
#include "core/util/StringCompressor.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "saves/BlueprintScreenshotRecorder.h"
#include "saves/SaveJson.h"
#include "saves/SaveManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPictures = 500;

// Fills the folder on the first call and returns the same path afterwards. The process id in the
// name keeps two runs at the same time from sharing a folder.
const fs::path& DataFolder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("brickmor-blueprints-bench-" + std::to_string(::getpid()));
        fs::create_directories(f / "blueprints");
        BlueprintSave save;
        save.Description = "a bench machine";
        Texture2D shot(64, 48, false);
        // Encoded once: the files hold the same bytes and differ only in their names.
        const auto png = BlueprintScreenshotRecorder::EncodePicture(shot, StringCompressor::Compress(SaveJson::Write(save)));
        for (int i = 0; i < kPictures; ++i)
            std::ofstream(f / "blueprints" / ("machine " + std::to_string(i) + "_blueprint.png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return f;
    }();
    return folder;
}

void BM_OpenBrowserTrusted(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    Application::SetPersistentDataPath(DataFolder().string());
    Engine::Reset();
    // Emptied so that a trust entry found below can only come from the first opening in this run.
    PlayerPrefs::DeleteAll();
    GameObject* canvas = GameObject::Create("BuildCanvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    BlueprintScreens::AddBrowser(*canvas->transform());
    auto* popup = GameObject::FindObjectOfType<LoadBlueprintPopup>(true);
    auto* list = GameObject::FindObjectOfType<LocalBluePrintsScrollView>(true);
    // The first opening reads every picture and trusts it from then on.
    popup->ShowPopup();
    // Two steps, as in the timed loop: the list is filled only in the second.
    Engine::Step(0.02f);
    Engine::Step(0.02f);
    // The size is compared first, so an empty list never has its first item read. The trust entry
    // is checked for that first item alone.
    const bool all = list->Items.size() == size_t(kPictures) && PlayerPrefs::GetInt(LocalBluePrintsScrollView::TrustKey(list->Items[0].Path)) == 1;
    popup->Close();
    // After this call the loop below runs no iterations.
    if (!all) state.SkipWithError("the pictures did not all list");
    {
        // The scope ends the instruction count right after the loop, so the teardown below is not
        // collected.
        benchratios::Counted counted(state, "BM_OpenBrowserTrusted");
        for (auto _ : state) {
            popup->ShowPopup();
            Engine::Step(0.02f);  // shown; the listing waits a frame
            Engine::Step(0.02f);  // listed and bound
            benchmark::DoNotOptimize(list->Items.size());
            // Part of the timed work; each iteration has to start from a closed popup.
            popup->Close();
        }
    }
    // Gives a rate in pictures: 100 iterations count as 50,000 items.
    state.SetItemsProcessed(state.iterations() * kPictures);
    Engine::Reset();
    PlayerPrefs::Unload();
}
BENCHMARK(BM_OpenBrowserTrusted)->Unit(benchmark::kMillisecond);

void BM_PlainListingWithStat(benchmark::State& state) {
    benchratios::Counted counted(state, "BM_PlainListingWithStat");
    benchratios::PlainListingWithStat(state, DataFolder() / "blueprints", kPictures);
}
BENCHMARK(BM_PlainListingWithStat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("The blueprint browser opened on %d pictures read once before:\n", kPictures);
    // Compares CPU time, so waiting on the disk is left out on both sides.
    reporter.PrintRatio("browser opening vs plain listing with a stat each", "BM_OpenBrowserTrusted",
                        "BM_PlainListingWithStat", true);
    // With an error code the removal reports failure instead of throwing, so a leftover folder
    // does not change the exit code. If a filter ran neither benchmark, DataFolder() creates the
    // folder here just before it is removed.
    std::error_code error;
    fs::remove_all(DataFolder(), error);
    return 0;
}
