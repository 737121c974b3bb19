/*
 * Unpacks archive entries one by one, in index order. Each entry has its type, name and place on
 * disk checked before its file is opened, and is then inflated in 64 KB chunks that are counted
 * against the limits. The first failure ends the run with a negative code, and the unique_ptr
 * closers release the libzip handles on every return.
 */
#include "engine/files/ZipExtractor.h"

#include <zip.h>

#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/platform/Files.h"

namespace {

constexpr std::uint8_t kOpsysUnix = 3;
// Octal Unix mode bits: the mask picks out the file type, and the next two are its values for a
// regular file and a directory.
constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixRegular = 0100000;
constexpr std::uint32_t kUnixDirectory = 0040000;

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, which suits a read-only
    // handle.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Stores the reason if the caller wants one and passes the code through, so a failure is a single
// return statement.
int Fail(std::string* error, int code, std::string text) {
    if (error) *error = std::move(text);
    return code;
}

}  // namespace

int ZipExtractor::Extract(const std::filesystem::path& archive, const std::filesystem::path& target,
                          std::string* error) {
    return Extract(archive, target, Limits{}, error);
}

int ZipExtractor::Extract(const std::filesystem::path& archive, const std::filesystem::path& target,
                          const Limits& limits, std::string* error) {
    int zerr = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(archive.c_str(), ZIP_RDONLY, &zerr));
    if (!z) return Fail(error, kCannotOpen, "cannot open archive " + archive.string());
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count < 0) return Fail(error, kCannotOpen, "cannot read archive " + archive.string());
    if (std::uint64_t(count) > limits.maxEntries) return Fail(error, kTooLarge, "archive has too many entries");
    if (!Files::CreateDirectories(target, error)) return kWriteFailed;

    // Runs across all entries, while entryBytes starts again at 0 for each one.
    std::uint64_t total = 0;
    std::vector<char> buffer(64 * 1024);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* rawName = zip_get_name(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!rawName) return Fail(error, kReadFailed, "cannot read entry name");
        std::string_view name = rawName;
        std::uint8_t opsys = 0;
        std::uint32_t attributes = 0;
        if (zip_file_get_external_attributes(z.get(), zip_uint64_t(i), 0, &opsys, &attributes) != 0) {
            return Fail(error, kReadFailed, "cannot read entry attributes");
        }
        const bool nameIsFolder = !name.empty() && (name.back() == '/' || name.back() == '\\');
        if (opsys == kOpsysUnix) {
            // The Unix mode sits in the upper 16 bits. Mode 0100644 gives type 0100000 and passes;
            // a symbolic link, 0120777, gives 0120000 and is refused.
            const std::uint32_t type = (attributes >> 16) & kUnixTypeMask;
            // 0 means the archiver wrote no type; links, devices and pipes are refused.
            if (type != 0 && type != kUnixRegular && type != kUnixDirectory) {
                return Fail(error, kBadEntry, "refused special entry " + std::string(name));
            }
        }
        const auto path = Files::SafeJoin(target, name);
        if (!path) return Fail(error, kBadEntry, "refused entry name " + std::string(name));
        if (nameIsFolder) {
            if (!Files::CreateDirectories(*path, error)) return kWriteFailed;
            continue;
        }
        std::error_code ec;
        // A folder of this archive that is a link would lead outside; we never make one, but check.
        for (auto p = path->parent_path(); p != target && p.has_relative_path(); p = p.parent_path()) {
            // For target/a/b/c.txt this tests target/a/b, then target/a, and ends on reaching
            // target, which is not tested itself.
            if (std::filesystem::is_symlink(p, ec)) return Fail(error, kBadEntry, "refused linked folder");
        }
        // An existing plain file passes and is truncated below, so of two entries with the same
        // name the later one wins.
        if (std::filesystem::is_symlink(*path, ec) || std::filesystem::is_directory(*path, ec)) {
            return Fail(error, kBadEntry, "refused entry over existing " + std::string(name));
        }
        // An archive need not list a folder before the files in it, so the parent is made here.
        if (!Files::CreateDirectories(path->parent_path(), error)) return kWriteFailed;
        std::unique_ptr<zip_file_t, ZipFileCloser> f(zip_fopen_index(z.get(), zip_uint64_t(i), 0));
        if (!f) return Fail(error, kReadFailed, "cannot open entry " + std::string(name));
        std::ofstream out(*path, std::ios::binary | std::ios::trunc);
        if (!out) return Fail(error, kWriteFailed, "cannot write " + path->string());
        std::uint64_t entryBytes = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(f.get(), buffer.data(), buffer.size());
            if (n < 0) return Fail(error, kReadFailed, "cannot inflate entry " + std::string(name));
            if (n == 0) break;
            entryBytes += std::uint64_t(n);
            total += std::uint64_t(n);
            // Tested before the write, so the chunk that crosses a limit never reaches the disk.
            // Landing exactly on a limit is allowed.
            if (entryBytes > limits.maxEntryBytes || total > limits.maxTotalBytes) {
                // Closed first because some platforms will not remove an open file. Only this
                // partial file is deleted; earlier entries stay.
                out.close();
                std::filesystem::remove(*path, ec);
                return Fail(error, kTooLarge, "archive unpacks too large");
            }
            out.write(buffer.data(), std::streamsize(n));
            if (!out) return Fail(error, kWriteFailed, "cannot write " + path->string());
        }
    }
    return 0;
}
