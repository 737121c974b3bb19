/*
 * Turns byte counts into short texts and lists a folder's files by name ending. A file's size is
 * read first and then formatted by the same method that serves plain counts. Failures are logged
 * and come back as nullopt, so an empty list means that the folder was read and nothing matched.
 */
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
    // Stops at the last unit, so 1024 TB stays "1024 TB" and the index stays inside kUnits.
    while (n >= 1024.0 && unit < 4) {
        n /= 1024.0;
        ++unit;
    }
    // One decimal at most, halves away from zero, no trailing ".0".
    const double tenths = std::round(n * 10.0);
    char text[48];
    // Works on whole tenths: 1280 bytes is 1.25 KB, 12.5 tenths, rounded to 13 and shown as "1.3
    // KB"; 2048 bytes gives 20 tenths, which divides evenly and shows as "2 KB".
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

std::optional<std::vector<std::string>> FileSizeUtils::GetFilesByExtensions(const std::string& folder,
                                                                            const std::vector<std::string>& extensions) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        Debug::LogError("files of " + folder + ": " + error.message());
        return std::nullopt;
    }
    std::vector<std::string> files;
    for (const std::filesystem::directory_entry& entry : it) {
        if (!entry.is_regular_file(error)) continue;
        if (EndsWithAny(entry.path().filename().string(), extensions)) files.push_back(entry.path().string());
    }
    return files;
}

bool FileSizeUtils::EndsWithAny(std::string_view name, const std::vector<std::string>& extensions) {
    // An empty list matches no name, while an empty extension matches every name.
    for (const std::string& extension : extensions)
        if (name.ends_with(extension)) return true;
    return false;
}
