#include "app/services/FileSizeUtils.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/platform/Debug.h"

std::string FileSizeUtils::FormatByteCount(std::uint64_t bytes) {
    static constexpr const char* kUnits[] = {"B", "KB", "MB", "GB", "TB"};
    double n = static_cast<double>(bytes);
    int unit = 0;
    while (n >= 1024.0 && unit < 4) {
        n /= 1024.0;
        ++unit;
    }
    // One decimal at most, halves away from zero, no trailing ".0".
    const double tenths = std::round(n * 10.0);
    char text[48];
    if (std::fmod(tenths, 10.0) == 0.0)
        std::snprintf(text, sizeof text, "%.0f %s", tenths / 10.0, kUnits[unit]);
    else
        std::snprintf(text, sizeof text, "%.1f %s", tenths / 10.0, kUnits[unit]);
    return text;
}

std::optional<std::string> FileSizeUtils::FormatFileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        Debug::LogError("file size of " + path + ": " + error.message());
        return std::nullopt;
    }
    return FormatByteCount(size);
}
