/*
 * Translates between language values and their names through one table whose positions are the
 * enum numbers. Both directions depend on the table and the enum keeping the same order.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 43> kNames{
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish", "Dutch",
    "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew", "Hungarian", "Icelandic",
    "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese",
    "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish",
    "Ukrainian", "Vietnamese", "ChineseSimplified", "ChineseTraditional", "Unknown",
};
// Stops the build when a language is added to only one side. The next check pins two enum numbers,
// not the order of the names.
static_assert(kNames.size() == static_cast<std::size_t>(SystemLanguage::Unknown) + 1);
static_assert(static_cast<int>(SystemLanguage::Russian) == 30 && static_cast<int>(SystemLanguage::Vietnamese) == 39);

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    // A negative value becomes a huge unsigned one, so one comparison catches both ends and gives
    // "Unknown".
    const auto i = static_cast<std::size_t>(language);
    return i < kNames.size() ? kNames[i] : kNames.back();
}

// On failure out is left unchanged. "Unknown" is itself a name that parses.
bool TryParseSystemLanguage(std::string_view name, SystemLanguage& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            out = static_cast<SystemLanguage>(i);
            return true;
        }
    }
    return false;
}
