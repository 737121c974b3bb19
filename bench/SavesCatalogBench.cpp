// The saves catalogue with a 2,000-entry index: the index text parsed and a row made and filled for
// each entry, against parsing the same JSON into plain structs with the JSON library alone.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "BenchRatios.h"
#include "app/catalogues/CatalogMenu.h"
#include "app/menus/MenuScene.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "saves/catalog/Catalog.h"

namespace {

constexpr int kEntries = 2000;

// The text is built on the first call and kept, so both benchmarks parse identical bytes. The
// sizes cycle through 90 values: entry 95 gets 10 + 95 % 90 = 15, hence "15 KB".
const std::string& IndexText() {
    static const std::string text = [] {
        nlohmann::json entries = nlohmann::json::array();
        for (int i = 0; i < kEntries; ++i)
            entries.push_back({{"name", "Level " + std::to_string(i)},
                               {"icon", ""},
                               {"description", "A ready-made level with a machine or two, number " + std::to_string(i)},
                               {"size", std::to_string(10 + i % 90) + " KB"},
                               {"download", "https://cdn.example/sss/saves/v5/Level" + std::to_string(i) + "_5_sss.txt"},
                               {"author", "Makers"}});
        return nlohmann::json{{"Entries", entries}}.dump();
    }();
    return text;
}

void BM_CatalogParseAndFill(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    Engine::Reset();
    MenuScene::Build();
    auto* menu = GameObject::FindObjectOfType<CatalogMenu>(true);
    Transform* content = menu->Content.get();
    // Taken before the loop, so building the 2,000 entries is not part of the measured time.
    const std::string& text = IndexText();
    {
        // The inner scope destroys the counter object before the items are set and the engine is
        // reset, which keeps the teardown out of its lifetime.
        benchratios::Counted counted(state, "BM_CatalogParseAndFill");
        for (auto _ : state) {
            const auto catalog = Catalog::Parse(text);
            menu->ShowCatalog(*catalog);
            state.PauseTiming();
            // Rows go with the clock stopped, so the figure covers parsing and filling only.
            // Counting down from the last child means a removed row does not shift the indices
            // still to be visited. EmptyRow also sits under the content and is spared, because the
            // menu goes on referring to it.
            for (int i = content->childCount() - 1; i >= 0; --i)
                if (GameObject* row = content->GetChild(i)->gameObject(); row != menu->EmptyRow.get()) DestroyImmediate(row);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    Engine::Reset();
}
BENCHMARK(BM_CatalogParseAndFill)->Unit(benchmark::kMillisecond);

struct PlainEntry {
    std::string name, icon, description, size, download, author;
};

void BM_PlainJsonIntoStructs(benchmark::State& state) {
    const std::string& text = IndexText();
    benchratios::Counted counted(state, "BM_PlainJsonIntoStructs");
    for (auto _ : state) {
        // The JSON tree and the vector are both made and freed within each iteration, so their
        // allocation counts as part of the baseline. A missing "Entries" key would throw from
        // at(), while a missing field falls back to an empty string through value().
        const nlohmann::json json = nlohmann::json::parse(text);
        std::vector<PlainEntry> entries;
        for (const auto& e : json.at("Entries"))
            entries.push_back({e.value("name", ""), e.value("icon", ""), e.value("description", ""), e.value("size", ""),
                               e.value("download", ""), e.value("author", "")});
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_PlainJsonIntoStructs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("The saves catalogue with a 2,000-entry index:\n");
    // Both names repeat the keys given to Counted above, so a renamed benchmark has to be renamed
    // here too.
    reporter.PrintRatio("index parse + row fill vs plain JSON into structs", "BM_CatalogParseAndFill",
                        "BM_PlainJsonIntoStructs", true);
    return 0;
}
