/*
 * Reads one page of the mods list from JSON text, strict about the frame and lenient about the
 * entries. A root that is no object or an unusable `count` fails the whole parse, while Text and
 * Whole return an empty value for a bad field, which then becomes the entry's default. One odd
 * entry therefore does not cost the rest of the page.
 */
#include "mods/ModsCatalog.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

const json* Member(const json& object, std::string_view name) {
    // The exact spelling wins over other spellings, whatever their order. A null member is
    // returned as a value and not treated as absent.
    if (const auto exact = object.find(name); exact != object.end()) return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (SameName(it.key(), name)) return &it.value();
    return nullptr;
}

std::string Text(const json& object, std::string_view name) {
    const json* v = Member(object, name);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

template <class Int>
std::optional<Int> Whole(const json& object, std::string_view name) {
    const json* v = Member(object, name);
    if (!v || !v->is_number_integer()) return std::nullopt;
    // The parser stores non-negative integers as unsigned, so they are compared as unsigned, and a
    // value above the int64 range cannot wrap to a negative one. For a 32-bit field 3000000000
    // exceeds 2147483647 and gives nullopt.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
        return static_cast<Int>(u);
    }
    const auto s = v->get<std::int64_t>();
    if (s < std::numeric_limits<Int>::min() || s > std::numeric_limits<Int>::max()) return std::nullopt;
    return static_cast<Int>(s);
}

}  // namespace

std::optional<ModsCatalog> ModsCatalog::Parse(std::string_view text, std::string* error) {
    const auto fail = [error](const char* why) -> std::optional<ModsCatalog> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The `false` turns exceptions off: broken text comes back as a discarded value, tested next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("the mods list is not a JSON object");
    ModsCatalog catalog;
    // An absent count stays 0, but one that is present has to be usable: null, 12.5 and -1 all
    // fail.
    if (Member(root, "count")) {
        const auto count = Whole<std::int32_t>(root, "count");
        if (!count || *count < 0) return fail("the mods list's count is not a whole number of mods");
        catalog.count = *count;
    }
    // A missing `mods`, or one that is no list, gives an empty page and not an error.
    if (const json* mods = Member(root, "mods"); mods && mods->is_array()) {
        for (const json& item : *mods) {
            if (!item.is_object()) continue;
            // Filled by position: the order must match the declaration of ModEntry, and as all six
            // are strings the compiler would not notice a swap.
            ModEntry e{Text(item, "id"), Text(item, "image"), Text(item, "title"), Text(item, "description"),
                       Text(item, "version"), Text(item, "author")};
            e.downloads = Whole<std::int32_t>(item, "downloads").value_or(0);
            e.lastupdate = Whole<std::int64_t>(item, "lastupdate").value_or(0);
            e.likes = Whole<std::int32_t>(item, "likes").value_or(0);
            e.dislikes = Whole<std::int32_t>(item, "dislikes").value_or(0);
            catalog.mods.push_back(std::move(e));
        }
    }
    return catalog;
}
