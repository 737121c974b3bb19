#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace detail {

// The preferences file is one flat JSON object of strings, integers and finite floats: the only values
// PlayerPrefs stores. Anything else (nesting, arrays, true/false/null) makes the whole text unreadable,
// so a hostile file can neither crash the indented rewrite nor grow through it. On false `values` is
// untouched.
[[nodiscard]] bool ParsePrefsText(std::string_view text, nlohmann::json& values);
// Indented text of a flat object as ParsePrefsText reads it back; bad UTF-8 in a string becomes U+FFFD.
std::string PrefsText(const nlohmann::json& values);

}  // namespace detail
