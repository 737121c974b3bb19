// The saves index as the saves catalogue reads it, and the save name each entry would download to.
// A refused index says why; a save name taken from an entry is one the slot files accept.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "saves/SaveSlotFiles.h"
#include "saves/catalog/Catalog.h"
#include "saves/catalog/SavesCatalogClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto catalog = Catalog::Parse(text, &error);
    if (!catalog) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const CatalogEntry& entry : catalog->Entries) {
        const auto name = SavesCatalogClient::SaveNameOf(entry.download);
        if (!name) continue;
        FUZZ_CHECK(SaveSlotFiles::SlotNameProblem(*name, 5).empty());
        FUZZ_CHECK(name->find_first_of("/\\") == std::string::npos);
    }
    return 0;
}
