#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FileSizeUtils {
public:
    // The file's length with the largest fitting unit, at most one decimal: "1023 B", "1.5 KB".
    // None (and a logged error) when the file cannot be read.
    static std::optional<std::string> FormatFileSize(const std::string& path);
    static std::string FormatByteCount(std::uint64_t bytes);
    // The folder's files (full paths, in the order the file system lists them) whose name ends with one
    // of the extensions, plain and case-sensitive; none (and a logged error) when it can't be listed.
    static std::optional<std::vector<std::string>> GetFilesByExtensions(const std::string& folder,
                                                                        const std::vector<std::string>& extensions);
    static bool EndsWithAny(std::string_view name, const std::vector<std::string>& extensions);
};
