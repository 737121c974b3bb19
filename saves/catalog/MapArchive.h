#pragma once

#include <filesystem>
#include <string>

#include "engine/files/ZipExtractor.h"

// Installs a downloaded map archive (or a tool mod's archive) as one folder. Every entry is checked (names, links, counts and
// sizes) while it is unpacked into a fresh staging folder beside the archive; only a complete unpack
// replaces the target, so a hostile or broken archive leaves neither a half folder nor a change to
// the map already there, and a reinstall over a half folder from an interrupted run ends complete.
class MapArchive {
public:
    static bool Install(const std::filesystem::path& archive, const std::filesystem::path& target,
                        std::string* error = nullptr);
    static bool Install(const std::filesystem::path& archive, const std::filesystem::path& target,
                        const ZipExtractor::Limits& limits, std::string* error = nullptr);
    // Staging folders start with this; a clean-up of the archive folder may remove leftovers.
    static constexpr const char* kStagingPrefix = ".unpack-";
};
