#pragma once

#include <map>
#include <string>
#include <string_view>

// The translation table: language column -> key -> text. Until the table is loaded (its own loader
// comes with the language menus) Translate passes the key through, so callers always get a text.
class Localization {
public:
    static std::string Translate(std::string_view key);

    static const std::string& CurrentLanguage();
    static void SetLanguage(std::string_view language);
    // Adds or replaces one text of one language column.
    static void SetText(std::string_view language, std::string_view key, std::string_view text);
    static void Clear();
};
