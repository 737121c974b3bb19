#pragma once
#include <string_view>

// The device language, numbered as saved preferences store it (English = 10, Russian = 30).
enum class SystemLanguage {
    Afrikaans = 0, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English = 10, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian = 20, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
    Russian = 30, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
    ChineseSimplified = 40, ChineseTraditional, Unknown,
};

// "English", "SerboCroatian", ... (case-sensitive both ways).
std::string_view SystemLanguageName(SystemLanguage language);
[[nodiscard]] bool TryParseSystemLanguage(std::string_view name, SystemLanguage& out);
