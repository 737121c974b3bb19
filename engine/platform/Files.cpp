/*
 * Wraps file system calls so that failure comes back as a return value plus an optional reason,
 * which goes through Fail. Writing takes one of two routes, both fed by WriteFd: WritePlain
 * rewrites the target in place, while WriteAtomicParts builds a hidden temporary beside the target
 * and renames it over. The public write functions only pick the route and the prefix, which is
 * either empty or the byte-order mark. ParseAtomicTemporary reads back the names WriteAtomicParts
 * makes, so the two must change together. Apart from the counter behind those names, no state is
 * kept between calls.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Returns false in every case, so a bool function can end with "return Fail(...)". Functions that
// return an optional call it for the message and then return nullopt themselves. With a null error
// the message is dropped.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

// Reads errno, so it has to run straight after the failed call, before another system call can
// overwrite the code.
std::string Errno(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// File times count from the file clock's own epoch, so they are converted to system time first and
// then cut to the resolution of system_clock.
std::chrono::system_clock::time_point ToSystemTime(fs::file_time_type t) {
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(t));
}

// write may take fewer bytes than asked, so the loop moves on by what was taken: of 10 bytes with
// 6 accepted, the next round offers the last 4. A size of 0 makes no system call and succeeds,
// which is how an empty prefix passes through.
bool WriteFd(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal arrived before any byte was written; data and size are unchanged, so the
            // same write is simply repeated.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Truncates the target on opening, so the old content is gone before the first new byte is written
// and an error midway leaves a partial file. Callers that must keep the old file on failure use
// WriteAtomicParts.
bool WritePlain(const fs::path& path, std::string_view prefix, std::span<const std::uint8_t> bytes,
                std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, Errno("cannot open", path));
    const bool ok = WriteFd(fd, reinterpret_cast<const std::uint8_t*>(prefix.data()), prefix.size()) &&
                    WriteFd(fd, bytes.data(), bytes.size());
    // The reason is built before close, which may change errno.
    const std::string why = ok ? std::string() : Errno("cannot write", path);
    // Some file systems report a failed write only at close, so its result counts too. After an
    // earlier write error the first reason is kept instead.
    if (::close(fd) != 0 && ok) return Fail(error, Errno("cannot write", path));
    return ok ? true : Fail(error, why);
}

// The target is not touched until the rename, so every earlier failure leaves it as it was. The
// order is write, fsync, close, rename, then fsync of the folder; each step runs only if those
// before it succeeded, except that close and the clean-up also run after a failure.
bool WriteAtomicParts(const fs::path& path, std::string_view prefix, std::span<const std::uint8_t> bytes,
                      std::string* error) {
    // Shared by all threads, so two of them writing the same target at once get different
    // temporaries; the process id in the name keeps processes apart.
    static std::atomic<unsigned> counter{0};
    fs::path dir = path.parent_path();
    // A bare file name has an empty parent path, which could not be opened as a folder for the
    // final fsync.
    if (dir.empty()) dir = ".";
    // For saves/save.json in process 1234 the first name is saves/.save.json.tmp-1234-0. Staying
    // in the target's folder keeps both names on one file system, which rename needs.
    const fs::path temp =
        dir / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));

    // O_EXCL makes the open fail when the name is already there, so a leftover or another writer's
    // temporary is never overwritten.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, Errno("cannot create", temp));
    bool ok = WriteFd(fd, reinterpret_cast<const std::uint8_t*>(prefix.data()), prefix.size()) &&
              WriteFd(fd, bytes.data(), bytes.size());
    std::string why = ok ? std::string() : Errno("cannot write", temp);
    // The data must reach the disk before the rename does; otherwise a power cut could leave the
    // final name on a file with missing content.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        why = Errno("cannot flush", temp);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = Errno("cannot write", temp);
    }
    // rename swaps the file in one step: a reader opening the path gets either the whole old file
    // or the whole new one.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = Errno("cannot replace", path);
    }
    // Common exit for failures after the temporary was created. The reason was saved earlier, so
    // unlink cannot disturb it.
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(error, why);
    }
    // Makes the rename itself durable; failure here leaves a complete file either way.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// A view of the same memory, not a copy; the text has to outlive the span.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The error_code overload makes a failed lookup, such as one in a folder without access, answer
// false instead of throwing. The next two tests work the same way.
bool Files::Exists(const Path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::IsFile(const Path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::IsDirectory(const Path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::CreateDirectories(const Path& path, std::string* error) {
    std::error_code ec;
    // The return value is ignored because it is also false when the folder already existed; the
    // check below decides.
    fs::create_directories(path, ec);
    if (fs::is_directory(path)) return true;
    return Fail(error, "cannot create " + path.string() + ": " + (ec ? ec.message() : "not a folder"));
}

std::optional<std::vector<FileEntry>> Files::List(const Path& dir, std::string* error) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        Fail(error, "cannot list " + dir.string() + ": " + ec.message());
        return std::nullopt;
    }
    std::vector<FileEntry> out;
    // On an error increment turns the iterator into the end iterator, so the loop stops and ec is
    // checked after it. A listing that broke off is dropped as a whole, not returned in part.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        FileEntry entry;
        entry.path = it->path();
        entry.name = it->path().filename().string();
        // Kept apart from ec so that one entry that cannot be examined, perhaps deleted meanwhile,
        // does not end the listing. It stays in the result with size 0 or the default time.
        std::error_code entryEc;
        entry.isDirectory = it->is_directory(entryEc);
        if (!entry.isDirectory) {
            const auto size = it->file_size(entryEc);
            entry.size = entryEc ? 0 : size;
        }
        const auto time = it->last_write_time(entryEc);
        if (!entryEc) entry.lastWriteTime = ToSystemTime(time);
        out.push_back(std::move(entry));
    }
    if (ec) {
        Fail(error, "cannot list " + dir.string() + ": " + ec.message());
        return std::nullopt;
    }
    // The system returns entries in no fixed order. Names compare by bytes, so "B" comes before
    // "a".
    std::sort(out.begin(), out.end(), [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return out;
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const Path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    // Opening a folder as a stream can succeed on POSIX systems, so folders are refused
    // explicitly.
    if (!in || IsDirectory(path)) {
        Fail(error, "cannot read " + path.string() + ": " + (Exists(path) ? "not readable" : "no such file"));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Fail(error, "cannot read " + path.string());
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> Files::ReadAllText(const Path& path, std::string* error) {
    auto bytes = ReadAllBytes(path, error);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    // substr shortens itself to the text, so a text under three bytes just compares unequal. Only
    // one mark is removed: EF BB BF 68 69 becomes "hi".
    if (std::string_view(text).substr(0, kUtf8Bom.size()) == kUtf8Bom) text.erase(0, kUtf8Bom.size());
    return text;
}

bool Files::WriteAllBytes(const Path& path, std::span<const std::uint8_t> bytes, std::string* error) {
    return WritePlain(path, {}, bytes, error);
}

// The mark travels as a separate prefix, so the text need not be copied to put it in front.
bool Files::WriteAllText(const Path& path, std::string_view text, TextBom bom, std::string* error) {
    return WritePlain(path, bom == TextBom::With ? kUtf8Bom : std::string_view(), AsBytes(text), error);
}

bool Files::WriteAtomic(const Path& path, std::span<const std::uint8_t> bytes, std::string* error) {
    return WriteAtomicParts(path, {}, bytes, error);
}

bool Files::WriteAtomic(const Path& path, std::string_view data, std::string* error) {
    return WriteAtomicParts(path, {}, AsBytes(data), error);
}

bool Files::WriteAllTextAtomic(const Path& path, std::string_view text, TextBom bom, std::string* error) {
    return WriteAtomicParts(path, bom == TextBom::With ? kUtf8Bom : std::string_view(), AsBytes(text), error);
}

// Works from the end of the name. In ".save.json.tmp-1234-0" the tag is at 10 and the last dash at
// 19, so the process id is the 4 characters from 15, "1234", and the target is the 9 characters
// from 1, "save.json".
std::optional<Files::AtomicTemporary> Files::ParseAtomicTemporary(std::string_view name) {
    constexpr std::string_view kTag = ".tmp-";
    auto digits = [](std::string_view d) {
        // Ten digits hold the largest 32-bit counter, 4294967295, and keep stol below in range
        // where long has 64 bits.
        return !d.empty() && d.size() <= 10 && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (name.size() < 2 || name.front() != '.') return std::nullopt;
    const size_t dash = name.rfind('-');
    // The last tag counts, so a target that looks like a temporary itself survives:
    // ".a.tmp-1-2.tmp-34-5" gives "a.tmp-1-2".
    const size_t tag = name.rfind(kTag);
    // A tag before position 2 leaves no target name. In ".a.tmp-12" the last dash is the tag's
    // own, at 6, which is not beyond 2 + 5, so the name is refused.
    if (tag == std::string_view::npos || tag < 2 || dash == std::string_view::npos || dash <= tag + kTag.size())
        return std::nullopt;
    const std::string_view pid = name.substr(tag + kTag.size(), dash - tag - kTag.size());
    if (!digits(pid) || !digits(name.substr(dash + 1))) return std::nullopt;
    return AtomicTemporary{std::string(name.substr(1, tag - 1)), std::stol(std::string(pid))};
}

bool Files::Delete(const Path& path, std::string* error) {
    std::error_code ec;
    // Removing a path that does not exist sets no error, so it counts as success.
    fs::remove(path, ec);
    if (ec) return Fail(error, "cannot delete " + path.string() + ": " + ec.message());
    return true;
}

bool Files::DeleteRecursive(const Path& path, std::string* error) {
    std::error_code ec;
    // A symbolic link is removed as a link; what it points to stays.
    fs::remove_all(path, ec);
    if (ec) return Fail(error, "cannot delete " + path.string() + ": " + ec.message());
    return true;
}

bool Files::Copy(const Path& from, const Path& to, bool overwrite, std::string* error) {
    std::error_code ec;
    const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    // Without overwrite an existing target makes the copy fail. A false result with no error code
    // is also treated as failure, hence the fallback text.
    if (!fs::copy_file(from, to, options, ec) || ec) {
        return Fail(error, "cannot copy " + from.string() + " to " + to.string() + ": " +
                               (ec ? ec.message() : "the target exists"));
    }
    return true;
}

// Splits the name at either slash and appends the parts one by one: "a/./b\c" under "saves"
// becomes saves/a/b/c.
std::optional<Files::Path> Files::SafeJoin(const Path& base, std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return std::nullopt;
    for (const char c : name) {
        // The cast matters where char is signed: bytes of UTF-8 letters would otherwise be
        // negative and pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    }
    // "C:foo" and "C:\foo" are absolute where such names come from.
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return std::nullopt;
    Path out = base;
    bool any = false;
    std::size_t start = 0;
    // The bound includes size so that the last part is handled. For "a/b" start goes 0, 2, 4 and
    // the loop ends; for "a/" the last round sees an empty part and skips it.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            // A part holds no slash, so this append cannot replace the base the way an absolute
            // path would.
            out /= Path(std::string(part));
            any = true;
        }
        start = end + 1;
    }
    // A name such as "." or "./" leaves no part and would mean the base folder itself.
    if (!any) return std::nullopt;
    return out;
}
