#pragma once

#include <cstdint>
#include <optional>
#include <string>

class FileSizeUtils {
public:
    // The file's length with the largest fitting unit, at most one decimal: "1023 B", "1.5 KB".
    // None (and a logged error) when the file cannot be read.
    static std::optional<std::string> FormatFileSize(const std::string& path);
    static std::string FormatByteCount(std::uint64_t bytes);
};
