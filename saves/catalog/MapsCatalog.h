#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One map of the catalogue list.
struct MapEntry {
    std::string id, preview, name, description, version, author;
    std::int32_t downloads = 0;
    std::int64_t lastupdate = 0;  // Unix seconds
};

// One page of the map catalogue list and the number of maps in the whole query.
struct MapsCatalog {
    std::vector<MapEntry> maps;
    std::int32_t count = 0;

    // Member names match whatever their case; unknown members are ignored, absent or mistyped ones
    // keep their defaults. None (the reason in `error`) when the text is no JSON object or `count`
    // is negative or no 32-bit whole number, so a caller never pages through a broken answer.
    static std::optional<MapsCatalog> Parse(std::string_view text, std::string* error = nullptr);
};
