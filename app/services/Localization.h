#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The translation table: language column -> key -> text, read once per run from the CSV text
// resources of a folder (app/services/data/). Components translate their texts when shown.
class Localization {
public:
    using Column = std::map<std::string, std::string, std::less<>>;

    // Fills the table from the folder's text resources, in name order, unless it already holds a column;
    // then the language is "English" until the caller sets it. A row with fewer cells than its header
    // or a key seen before is skipped with a log line.
    static void LoadCsv(std::string_view folder);
    // The same for CSV texts at hand (a folder's files).
    static void LoadCsvTexts(const std::vector<std::string_view>& texts);
    // The key's text in the current language (a missing column means English). A missing key gives
    // none and logs "Translation not found: " + key; the caller then leaves its text unset.
    static std::optional<std::string> Translate(std::string_view key);
    // "[comma]" -> ",", then "[newline]" -> line break, then "[quotes]" -> '"'.
    static std::string Unescape(std::string_view cell);

    static const std::string& CurrentLanguage();
    static const std::string& GetLanguage() { return CurrentLanguage(); }
    // Sets the column Translate reads, then calls LanguageChanged.
    static void SetLanguage(std::string_view language);
    static inline std::function<void()> LanguageChanged = [] {};

    // The column of that language; null when the table has none.
    static const Column* ColumnOf(std::string_view language);
    static std::size_t ColumnCount();
    static std::vector<std::string> Languages();
    // Adds or replaces one text of one language column (tests).
    static void SetText(std::string_view language, std::string_view key, std::string_view text);
    // Empties the table, so the next LoadCsv reads again (tests).
    static void Clear();
};
