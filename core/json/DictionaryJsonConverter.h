#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace detail {
template <class T>
concept DictionaryLike = requires(T m) {
    typename T::key_type;
    typename T::mapped_type;
    m.emplace(std::declval<typename T::key_type>(), std::declval<typename T::mapped_type>());
};
}  // namespace detail

// How save files write dictionaries: an array with one object per entry, in the dictionary's own
// order, each with "Key" then "Value" written as their own types. Reading takes "Key" and "Value"
// in any order; a JSON null is no dictionary at all.
class DictionaryJsonConverter {
public:
    template <class T>
    static constexpr bool CanConvert() {
        return detail::DictionaryLike<T>;
    }
    // The refusal for any other type.
    static std::string NotForType(std::string_view typeName) {
        return "This converter is not for " + std::string(typeName) + ".";
    }

    template <class Map>
    static nlohmann::ordered_json Write(const Map& map) {
        static_assert(detail::DictionaryLike<Map>, "This converter is not for this type.");
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& [key, value] : map) {
            nlohmann::ordered_json entry = nlohmann::ordered_json::object();
            entry["Key"] = key;
            entry["Value"] = value;
            out.push_back(std::move(entry));
        }
        return out;
    }

    // False (with the reason) for a form that is neither null nor such an array, or an entry whose
    // key or value does not read as the dictionary's types. `out` is none for null.
    template <class Map, class Json>
    [[nodiscard]] static bool Read(const Json& json, std::optional<Map>& out, std::string* error = nullptr) {
        static_assert(detail::DictionaryLike<Map>, "This converter is not for this type.");
        out.reset();
        if (json.is_null()) return true;
        auto fail = [&](std::string why) {
            if (error) *error = std::move(why);
            out.reset();
            return false;
        };
        if (!json.is_array()) return fail("a dictionary must be an array of Key/Value objects");
        Map map;
        for (const auto& entry : json) {
            if (!entry.is_object()) return fail("a dictionary entry must be an object");
            const auto key = entry.find("Key");
            const auto value = entry.find("Value");
            if (key == entry.end() || value == entry.end()) return fail("a dictionary entry needs Key and Value");
            try {
                map.emplace(key->template get<typename Map::key_type>(), value->template get<typename Map::mapped_type>());
            } catch (const nlohmann::json::exception& e) {
                return fail(std::string("bad dictionary entry: ") + e.what());
            }
        }
        out = std::move(map);
        return true;
    }
};
