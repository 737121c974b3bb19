#pragma once

#include <array>
#include <string>

#include "engine/platform/SystemLanguage.h"

// The player's language among the nine the table ships for: stored as the system-language number
// ("CurrentLanguage", default English 10; "languageset" 1 once one was accepted).
class LanguageSettings {
public:
    static constexpr std::array<SystemLanguage, 9> SupportedLanguages{
        SystemLanguage::English, SystemLanguage::Russian,   SystemLanguage::Romanian,
        SystemLanguage::Polish,  SystemLanguage::German,    SystemLanguage::Norwegian,
        SystemLanguage::Ukrainian, SystemLanguage::Portuguese, SystemLanguage::French};

    static bool IsSupported(int number);
    // A supported language is stored and becomes the table's language; any other number changes nothing.
    static void SetLanguage(int number);
    static void SetLanguage(SystemLanguage language) { SetLanguage(static_cast<int>(language)); }
    static int GetCurrentLanguage();
    // The two capitals of a flag picture ("BR" for Portuguese); "EN" past Vietnamese (39) or below 0.
    static std::string GetLanguageCode(int number);
    static std::string GetSystemLanguageCode();
};
