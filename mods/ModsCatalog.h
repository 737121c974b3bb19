#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One mod of the catalogue list.
struct ModEntry {
    std::string id;
    std::string image;
    std::string title;
    std::string description;
    std::string version;
    std::string author;
    std::int32_t downloads = 0;
    std::int64_t lastupdate = 0;  // / 1,000,000 = milliseconds since 1970-01-01 UTC
    std::int32_t likes = 0;
    std::int32_t dislikes = 0;
};

// One page of the catalogue list and the size of the whole list.
struct ModsCatalog {
    std::vector<ModEntry> mods;
    std::int32_t count = 0;

    // Member names match without regard to case, unknown members are ignored. None (the reason in
    // `error`) for text that is no JSON object or a `count` that is negative or no 32-bit integer;
    // a mistyped mod field stays at its default, a non-object mod is skipped.
    static std::optional<ModsCatalog> Parse(std::string_view text, std::string* error = nullptr);
};
