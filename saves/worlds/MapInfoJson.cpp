/*
 * Reads a map's info text into four strings; text that fails to parse is reported through the
 * return value.
 */
#include "saves/worlds/MapInfoJson.h"

#include <nlohmann/json.hpp>

std::optional<MapInfoJson> MapInfoJson::Parse(std::string_view text, std::string* error) {
    // The false turns parse exceptions off: malformed text comes back as a discarded value
    // instead.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        if (error) *error = "info.json is not a JSON object";
        return std::nullopt;
    }
    const auto field = [&json](const char* key) {
        const auto it = json.find(key);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    return MapInfoJson{field("name"), field("version"), field("author"), field("description")};
}
