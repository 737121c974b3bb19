/*
 * Reads the saves index into a Catalog, one entry for each object in "Entries" and in the same
 * order.
 */
#include "saves/catalog/Catalog.h"

#include <nlohmann/json.hpp>

namespace {

std::string TextField(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<Catalog> Catalog::Parse(std::string_view text, std::string* error) {
    // The last argument turns parse exceptions off; bad text gives a discarded value, which the
    // next line tests.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        if (error) *error = "the saves index is not a JSON object";
        return std::nullopt;
    }
    Catalog catalog;
    const auto entries = json.find("Entries");
    if (entries == json.end() || !entries->is_array()) return catalog;
    catalog.Entries.reserve(entries->size());
    for (const auto& item : *entries) {
        if (!item.is_object()) continue;
        // The values fill CatalogEntry by position, so their order must follow its members; a swap
        // would still compile, as they are all strings.
        catalog.Entries.push_back({TextField(item, "name"), TextField(item, "icon"), TextField(item, "description"),
                                   TextField(item, "size"), TextField(item, "download"), TextField(item, "author")});
    }
    return catalog;
}
