/*
 * Installs, lists and removes mod folders directly on the file system. An install unpacks into a
 * temporary folder under the downloads folder, then brings the result to the mods folder with a
 * single rename if the target is new, or file by file through Merge if it exists. Listing and
 * deleting look at direct entries and test for links before asking for a directory, because the
 * directory test follows links.
 */
#include "mods/ModInstaller.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>

#include "engine/files/ZipExtractor.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "mods/ModFiles.h"

namespace fs = std::filesystem;

namespace {

// Birth time where the file system keeps one, else the last change.
long long CreationTime(const fs::path& folder) {
    struct statx sx {};
    if (statx(AT_FDCWD, folder.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
        // stx_mask tells which times were really filled in; the birth time counts only when its
        // bit is set.
        const auto& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
        // One number in nanoseconds, so times within the same second still sort: 2 s and 5 ns give
        // 2000000005.
        return t.tv_sec * 1000000000LL + t.tv_nsec;
    }
    return 0;
}

// Moves every file of `from` into the same place under `to`, replacing what is there.
bool Merge(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // The path below `from` is kept: `from`/a/b.png goes to `to`/a/b.png.
        const fs::path dest = to / fs::relative(it->path(), from, ec);
        if (ec) break;
        // An earlier install's link or odd entry in the way is removed, never followed.
        if (fs::is_symlink(dest, ec)) fs::remove(dest, ec);
        if (it->is_directory(ec)) {
            if (!fs::is_directory(dest, ec)) {
                fs::remove(dest, ec);
                fs::create_directories(dest, ec);
            }
        } else {
            // A directory in the way of a file is removed with its content, since rename cannot
            // put a file over a directory.
            if (fs::is_directory(dest, ec)) fs::remove_all(dest, ec);
            fs::rename(it->path(), dest, ec);
        }
        // The probes above may leave a "not found" in `ec`, but the last call of either branch
        // overwrites it, so this tests the step itself. On an error the walk ends, and files
        // already moved stay in `to`.
        if (ec) break;
    }
    if (ec && error) *error = ec.message();
    return !ec;
}

}  // namespace

ModInstaller::Path ModInstaller::DownloadsFolder() { return Path(Application::persistentDataPath()) / "downloads"; }

ModInstaller::Path ModInstaller::ArchivePath(std::string_view id) {
    if (!ModFiles::IsPlainName(id)) return {};
    return DownloadsFolder() / (std::string(id) + ".zip");
}

std::vector<std::string> ModInstaller::FindInstalledMods() {
    std::vector<std::pair<long long, std::string>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ModFiles::ModsFolder(), ec))
        if (!entry.is_symlink(ec) && entry.is_directory(ec)) found.emplace_back(CreationTime(entry.path()), entry.path().string());
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Equal times fall back to the path, so the order does not depend on how the directory is
        // read. A folder whose time could not be read has 0 and comes after those with a later
        // time.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> paths;
    for (auto& f : found) paths.push_back(std::move(f.second));
    return paths;
}

bool ModInstaller::Install(const Path& archive, std::string_view id, std::string* error) {
    const auto target = ModFiles::ModFolder(id);
    // "tools" is a plain name, but its folder holds the tools cache (see
    // ModFiles::ToolsCacheFolder), so no mod may install over it.
    if (!target || id == "tools") {
        if (error) *error = "the mod's id is no plain folder name";
        return false;
    }
    std::error_code ec;
    // Tested before anything is unpacked: the existence test further down follows links, and Merge
    // would then write into the folder the link leads to.
    if (fs::is_symlink(*target, ec)) {
        if (error) *error = "the mod's folder is a link";
        return false;
    }
    Files::CreateDirectories(ModFiles::ModsFolder());
    Files::CreateDirectories(DownloadsFolder());
    std::random_device rd;
    // The random suffix keeps this unpack apart from what an interrupted one may have left. The
    // folder shares the persistent data folder with the mods, as rename works only within one file
    // system.
    const Path temp = DownloadsFolder() / (std::string(id) + ".unpack-" + std::to_string(rd()));
    Debug::Log("extracting " + archive.string() + " to " + target->string());
    std::string why;
    bool ok = ZipExtractor::Extract(archive, temp, &why) == 0;
    if (ok) {
        if (!fs::exists(*target, ec)) {
            fs::rename(temp, *target, ec);
            if (ec) why = ec.message();
            ok = !ec;
        } else {
            ok = Merge(temp, *target, &why);
        }
    }
    // Runs on success and failure alike: it clears a partial unpack, or the directories Merge
    // leaves behind because it moves only the files out of them.
    Files::DeleteRecursive(temp);
    if (!ok) {
        Debug::LogError("mod " + std::string(id) + " not installed: " + why);
        if (error) *error = why;
    }
    return ok;
}

void ModInstaller::DeleteAllMods() {
    Debug::Log("deleting mods...");
    std::error_code ec;
    // Folders are gathered first and deleted after the walk, so their removal does not disturb the
    // iterator. Plain files directly in the mods folder stay.
    std::vector<Path> folders;
    for (const auto& entry : fs::directory_iterator(ModFiles::ModsFolder(), ec)) {
        if (entry.is_symlink(ec)) fs::remove(entry.path(), ec);
        else if (entry.is_directory(ec)) folders.push_back(entry.path());
    }
    for (const Path& folder : folders) Files::DeleteRecursive(folder);
}

void ModInstaller::ClearDownloads() {
    Debug::Log("clearing...");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(DownloadsFolder(), ec)) {
        // Real directories stay, among them the temporary folder of an install; a link to a
        // directory is removed as a link, its target untouched.
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) continue;
        if (fs::remove(entry.path(), ec)) Debug::Log(entry.path().string());
    }
}
