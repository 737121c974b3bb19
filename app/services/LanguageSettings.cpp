/*
 * Stores the chosen language and passes its name on to Localization, and maps system-language
 * numbers to two-letter codes. Choosing is limited to the supported languages, while the code
 * lookup covers the whole table. Loading the translation table resets it to English, so a stored
 * choice has to be applied after loading.
 */
#include "app/services/LanguageSettings.h"

#include <algorithm>
#include <string_view>

#include "app/services/Localization.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

// Indexed by the system-language number, 0 (Afrikaans) to 39 (Vietnamese).
constexpr std::array<std::string_view, 40> kCodes{
    "AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN", "ET", "FO", "FI",
    "FR", "DE", "EL", "IW", "HU", "IS", "IN", "IT", "JA", "KO", "LV", "LT", "NO", "PL",
    "BR", "RO", "RU", "SH", "SK", "SL", "ES", "SV", "TH", "TR", "UA", "VI"};

}  // namespace

bool LanguageSettings::IsSupported(int number) {
    return std::ranges::any_of(SupportedLanguages, [number](SystemLanguage l) { return static_cast<int>(l) == number; });
}

void LanguageSettings::SetLanguage(int number) {
    if (!IsSupported(number)) return;
    // The number is stored before Localization is told, so a LanguageChanged handler that calls
    // GetCurrentLanguage already gets the new one.
    PlayerPrefs::SetInt("languageset", 1);
    PlayerPrefs::SetInt("CurrentLanguage", number);
    Localization::SetLanguage(SystemLanguageName(static_cast<SystemLanguage>(number)));
    Debug::Log("setcurlan " + Localization::GetLanguage());
}

int LanguageSettings::GetCurrentLanguage() {
    return PlayerPrefs::GetInt("CurrentLanguage", static_cast<int>(SystemLanguage::English));
}

std::string LanguageSettings::GetLanguageCode(int number) {
    // Checked first because the index is unguarded; a system language outside the table also ends
    // up as "EN".
    if (number < 0 || number >= static_cast<int>(kCodes.size())) return "EN";
    return std::string(kCodes[static_cast<size_t>(number)]);
}

std::string LanguageSettings::GetSystemLanguageCode() {
    return GetLanguageCode(static_cast<int>(Application::systemLanguage()));
}
