// The translation table's CSV reader on any text. Whatever it reads, the table stays whole: every
// column of the one file holds the same keys (a row goes in whole or not at all), no key is empty,
// the language is English after the read, and once the table holds a column a second read changes
// nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "app/services/Localization.h"
#include "engine/platform/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Debug::SetStderrEnabled(false), true);
    (void)quiet;
    Localization::Clear();
    Localization::LoadCsvTexts({std::string_view(reinterpret_cast<const char*>(data), size)});
    FUZZ_CHECK(Localization::CurrentLanguage() == "English");

    const Localization::Column* first = nullptr;
    for (const std::string& language : Localization::Languages()) {
        const Localization::Column* column = Localization::ColumnOf(language);
        FUZZ_CHECK(column != nullptr);
        FUZZ_CHECK(!column->count(""));
        if (!first) first = column;
        FUZZ_CHECK(column->size() == first->size());
        for (auto a = column->begin(), b = first->begin(); a != column->end(); ++a, ++b) FUZZ_CHECK(a->first == b->first);
    }

    const std::vector<std::string> before = Localization::Languages();
    if (!before.empty()) {
        const size_t keys = first->size();
        Localization::LoadCsvTexts({"Key,Other\nsecond.read,v\n"});
        FUZZ_CHECK(Localization::Languages() == before);
        FUZZ_CHECK(Localization::ColumnOf(before.front())->size() == keys);
    }
    return 0;
}
