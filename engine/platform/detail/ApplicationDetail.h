#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SystemLanguage.h"

namespace detail {

// The data folder from its sources in order of precedence; null or empty means "not given".
std::string ResolveDataDir(const std::string& argDataDir, const char* brickmorData, const char* xdgDataHome,
                           const char* home);

// "--data-dir <path>" or "--data-dir=<path>"; the last one wins; empty when absent.
std::string DataDirFromArgs(int argc, const char* const* argv);

// A POSIX locale name ("pt_BR.UTF-8@euro") to the device language.
SystemLanguage LanguageFromLocale(std::string_view locale);
// The two-letter region of a locale text ("en_US.UTF-8" -> "US"), upper case; empty if none.
std::string RegionFromLocale(std::string_view locale);

// The reason OpenURL refuses `url`, or empty when it may be opened.
std::string CheckUrl(std::string_view url);

}  // namespace detail
