// A map catalogue answer as the maps browser reads it: the list, its page count and each map's
// archive address. A refused answer is an error, never a count that pages wrongly; an accepted one
// has a count of 0 or more, and an archive address exists only for an id that stays one segment.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "app/services/MapFolderUtils.h"
#include "saves/catalog/MapsCatalog.h"
#include "saves/catalog/MapsServerClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto catalog = MapsCatalog::Parse(text, &error);
    if (!catalog) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(catalog->count >= 0);
    const std::int64_t pages = (std::int64_t{catalog->count} - 1) / 10 + 1;
    FUZZ_CHECK(pages >= 1 && pages <= (std::int64_t{INT32_MAX} + 9) / 10);
    MapsServerClient::ArchiveBase = "https://cdn.example/maps/";
    for (const MapEntry& map : catalog->maps) {
        const std::string url = MapsServerClient::GetMapZipUrl(map.id, "Linux");
        FUZZ_CHECK(url.empty() == !MapFolderUtils::IsPlainFolderName(map.id));
        if (url.empty()) continue;
        const std::string_view rest = std::string_view(url).substr(MapsServerClient::ArchiveBase.size());
        // "<id>/<id>-Linux.zip": exactly one slash, no query or fragment, no way up.
        FUZZ_CHECK(rest.find('/') == rest.rfind('/'));
        FUZZ_CHECK(rest.find_first_of("?#\\") == std::string_view::npos);
        FUZZ_CHECK(!rest.starts_with("../") && rest.find("/../") == std::string_view::npos);
    }
    return 0;
}
