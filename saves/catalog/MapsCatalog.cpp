/*
 * Reads one page of the map list into a MapsCatalog. A wrong "count" rejects the whole text, while
 * a wrong field in a map only falls back to an empty string or 0. Member does the lookup for the
 * top level and for the fields of each map.
 */
#include "saves/catalog/MapsCatalog.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include <nlohmann/json.hpp>

namespace {

// std::tolower needs a value in the range of unsigned char, hence the casts.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The member of that name in any case; an exact match wins.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view key) {
    // The exact lookup goes first, so with both "Name" and "name" present the requested spelling
    // is used; the scan over all members runs only when it fails.
    if (const auto it = object.find(key); it != object.end()) return &*it;
    for (const auto& [name, value] : object.items())
        if (SameIgnoringCase(name, key)) return &value;
    return nullptr;
}

std::string Text(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = Member(object, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Gives 0 for a member that is absent, is no integer or does not fit Int: 3000000000 downloads
// exceed the 32-bit maximum of 2147483647 and become 0.
template <class Int>
Int Whole(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = Member(object, key);
    if (!v || !v->is_number_integer()) return 0;
    // The parser stores non-negative integers as unsigned. Comparing them as such keeps values
    // above the signed 64-bit maximum from turning negative.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()) ? Int{0} : static_cast<Int>(u);
    }
    const auto s = v->get<std::int64_t>();
    return s < std::numeric_limits<Int>::min() || s > std::numeric_limits<Int>::max() ? Int{0} : static_cast<Int>(s);
}

}  // namespace

std::optional<MapsCatalog> MapsCatalog::Parse(std::string_view text, std::string* error) {
    const auto fail = [error](const char* why) -> std::optional<MapsCatalog> {
        if (error) *error = why;
        return std::nullopt;
    };
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("the map list is not a JSON object");
    MapsCatalog catalog;
    // Without a count the default of 0 stays, and the list is still accepted.
    if (const nlohmann::json* count = Member(json, "count")) {
        if (!count->is_number_integer()) return fail("the map list's count is not a whole number");
        // The same split between unsigned and signed as in Whole, but here a value out of range is
        // an error and not a 0.
        if (count->is_number_unsigned() ? count->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                                        : count->get<std::int64_t>() < 0 ||
                                              count->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
            return fail("the map list's count is out of range");
        catalog.count = static_cast<std::int32_t>(count->get<std::int64_t>());
    }
    if (const nlohmann::json* maps = Member(json, "maps"); maps && maps->is_array()) {
        for (const auto& item : *maps) {
            if (!item.is_object()) continue;
            // Filled by position, so the order must follow the members of MapEntry.
            catalog.maps.push_back({Text(item, "id"), Text(item, "preview"), Text(item, "name"),
                                    Text(item, "description"), Text(item, "version"), Text(item, "author"),
                                    Whole<std::int32_t>(item, "downloads"), Whole<std::int64_t>(item, "lastupdate")});
        }
    }
    return catalog;
}
