#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/FileEntry.h"
#include "engine/platform/TextBom.h"

// File helpers. Failures return false / nullopt and, when `error` is given, a readable reason;
// nothing is logged here (callers decide). Paths are UTF-8.
class Files {
public:
    using Path = std::filesystem::path;

    static bool Exists(const Path& path);
    static bool IsFile(const Path& path);
    static bool IsDirectory(const Path& path);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool CreateDirectories(const Path& path, std::string* error = nullptr);
    // Entries of a folder, sorted by name; directories included. nullopt when it cannot be read.
    static std::optional<std::vector<FileEntry>> List(const Path& dir, std::string* error = nullptr);

    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const Path& path, std::string* error = nullptr);
    // UTF-8 text; a leading byte-order mark is dropped.
    static std::optional<std::string> ReadAllText(const Path& path, std::string* error = nullptr);
    static bool WriteAllBytes(const Path& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static bool WriteAllText(const Path& path, std::string_view text, TextBom bom = TextBom::Without,
                             std::string* error = nullptr);

    // Writes a temp file in the same folder, fsyncs it, renames it over `path`, fsyncs the folder.
    // On failure the old file (if any) is untouched and the temp file is removed.
    static bool WriteAtomic(const Path& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static bool WriteAtomic(const Path& path, std::string_view data, std::string* error = nullptr);
    static bool WriteAllTextAtomic(const Path& path, std::string_view text, TextBom bom = TextBom::Without,
                                   std::string* error = nullptr);
    // The temporary of a file name is "." + name + ".tmp-" + process id + "-" + counter, so the longest
    // name the atomic writes can replace leaves room for 7 digits of process id and 10 of counter.
    static constexpr std::size_t kMaxFileNameBytes = 255;
    static constexpr std::size_t kMaxAtomicFileNameBytes = kMaxFileNameBytes - 1 - 5 - 7 - 1 - 10;
    struct AtomicTemporary {
        std::string target;  // the file name it was to replace
        long processId = 0;  // the process that wrote it
    };
    // For a file name of exactly that temporary form, what it was for; none for any other name.
    static std::optional<AtomicTemporary> ParseAtomicTemporary(std::string_view fileName);

    // Removes a file or an empty folder; true when nothing is there afterwards.
    static bool Delete(const Path& path, std::string* error = nullptr);
    // Removes a folder and everything in it; true when nothing is there afterwards.
    static bool DeleteRecursive(const Path& path, std::string* error = nullptr);
    static bool Copy(const Path& from, const Path& to, bool overwrite, std::string* error = nullptr);

    // `base` / `name` for a name that came from outside (a save name, a zip entry, a mod file).
    // Refuses (nullopt) an empty name, an absolute one, one with a ".." part (either slash counts
    // as a separator), or one with a NUL or other control character; "." parts are dropped.
    // The check is on the text: a symbolic link already inside `base` is not followed.
    static std::optional<Path> SafeJoin(const Path& base, std::string_view name);

    static constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
};
