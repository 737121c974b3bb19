// Reading the translation table: LoadCsv of a 2,000-key table with nine language columns (a share
// of its cells quoted with commas and line breaks in them), against splitting the same text into
// lines and cells with a plain loop.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "BenchRatios.h"
#include "app/services/Localization.h"
#include "engine/platform/Debug.h"

namespace {

constexpr int kKeys = 2000;
// The row loop in Table writes a literal 9 cells, so a language added here needs that number
// changed too.
constexpr const char* kLanguages[] = {"English", "Russian", "Romanian", "Polish", "German",
                                      "Norwegian", "Ukrainian", "Portuguese", "French"};

// Built once and shared, so both benchmarks read identical text and its creation stays outside
// their loops.
const std::string& Table() {
    static const std::string text = [] {
        std::string t = "Key";
        for (const char* l : kLanguages) t += std::string(",") + l;
        t += "\n";
        for (int k = 0; k < kKeys; ++k) {
            t += "Menu.Section" + std::to_string(k / 50) + ".Entry" + std::to_string(k);
            for (int c = 0; c < 9; ++c) {
                // The quoted case is tested first and wins when both match, as at k + c = 35. Row
                // 3 has quoted cells at c = 2 and 7 and a tagged one at c = 4.
                if ((k + c) % 5 == 0) t += ",\"Text " + std::to_string(k) + ", with a comma\nand a second line\"";
                else if ((k + c) % 7 == 0) t += ",Say [quotes]hi[quotes][newline]twice";
                else t += ",Plain text of entry " + std::to_string(k) + " in column " + std::to_string(c);
            }
            t += "\n";
        }
        return t;
    }();
    return text;
}

// The anchor: every line split at its commas into owned cells.
__attribute__((noinline)) size_t PlainSplit(std::string_view text) {
    // Quotes mean nothing to this loop, so a quoted cell is cut at its inner comma and line break
    // into three pieces.
    std::vector<std::string> cells;
    cells.reserve(20 * 1024);
    size_t start = 0;
    // Runs one past the last character, so a final cell without a line break is still taken.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == ',') {
            // An empty cell counts before a comma but not before a line break or the end: "a,,b"
            // gives three cells, and the table's closing line break adds none.
            if (i > start || (i < text.size() && text[i] == ',')) cells.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return cells.size();
}

__attribute__((noinline)) size_t LoadOnce(std::string_view text) {
    // Emptied first, so each iteration loads into the same starting state.
    Localization::Clear();
    Localization::LoadCsvTexts({text});
    return Localization::ColumnCount();
}

void BM_LoadCsv(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    const std::string& text = Table();
    for (auto _ : state) benchmark::DoNotOptimize(LoadOnce(text));
    // Checked once after timing, on the last column: a row torn at a quoted comma or line break
    // would upset its entries, and a fast but incomplete read must not pass as a result.
    if (Localization::ColumnOf("French") == nullptr || Localization::ColumnOf("French")->size() != kKeys)
        state.SkipWithError("the table was not read whole");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LoadCsv)->Unit(benchmark::kMillisecond);

void BM_PlainSplitIntoCells(benchmark::State& state) {
    const std::string& text = Table();
    for (auto _ : state) benchmark::DoNotOptimize(PlainSplit(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_PlainSplitIntoCells)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("A %d-key table of 9 columns, %zu bytes (time per read; MB/s in bytes_per_second above):\n", kKeys,
                Table().size());
    // LoadCsv time over the plain split's time, so lower is better.
    reporter.PrintRatio("LoadCsv vs a plain split into lines and cells", "BM_LoadCsv", "BM_PlainSplitIntoCells", true);
    return 0;
}
