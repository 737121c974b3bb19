#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

// Unpacks a zip archive from outside (a downloaded mod, a tool archive) into a folder, refusing
// anything that could write elsewhere or fill the disk: absolute names, ".." parts, drive names,
// symbolic links and other special entries, too many entries, too many bytes. Sizes are counted
// while inflating, not taken from the archive's own claims. A refused or broken archive leaves
// whatever was written so far in the target: unpack into a fresh folder and rename it on success.
class ZipExtractor {
public:
    struct Limits {
        std::uint64_t maxEntries = 10000;
        std::uint64_t maxTotalBytes = std::uint64_t{512} << 20;
        std::uint64_t maxEntryBytes = std::uint64_t{256} << 20;
    };

    // 0 on success; otherwise a negative code and, when given, the reason in `error`.
    static int Extract(const std::filesystem::path& archive, const std::filesystem::path& target,
                       std::string* error = nullptr);
    static int Extract(const std::filesystem::path& archive, const std::filesystem::path& target,
                       const Limits& limits, std::string* error = nullptr);

    static constexpr int kCannotOpen = -1;
    static constexpr int kBadEntry = -2;
    static constexpr int kTooLarge = -3;
    static constexpr int kWriteFailed = -4;
    static constexpr int kReadFailed = -5;
};
