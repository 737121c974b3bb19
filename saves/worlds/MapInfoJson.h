#pragma once

#include <optional>
#include <string>
#include <string_view>

// The "info.json" record of a map folder.
struct MapInfoJson {
    std::string name, version, author, description;

    // None (the reason in `error`) when the text is no JSON object; absent or non-text fields stay empty.
    static std::optional<MapInfoJson> Parse(std::string_view text, std::string* error = nullptr);
};
