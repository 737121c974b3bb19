// A page of the mods catalogue as the mods browser reads it. A refused page says why; an accepted one
// has a count the browser can page (0 or more).
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "mods/ModsCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto catalog = ModsCatalog::Parse(text, &error);
    if (!catalog) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(catalog->count >= 0);
    return 0;
}
