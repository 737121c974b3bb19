/*
 * Lists the map folders under the persistent data path, newest first, and passes on the platform
 * name. Each subfolder gets a creation time in nanoseconds, or its last change where there is
 * none, and the list is sorted on that. A missing "maps" folder gives an empty list quietly, a
 * failed listing gives one with an error logged.
 */
#include "saves/worlds/InstalledMaps.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"

namespace {

// Nanoseconds since the epoch of the folder's creation, else of its last change.
int64_t CreatedAt(const std::filesystem::path& path, std::chrono::system_clock::time_point written) {
    // statx can succeed without a birth time, so stx_mask is tested too before stx_btime is read.
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &info) == 0 && (info.stx_mask & STATX_BTIME))
        return int64_t(info.stx_btime.tv_sec) * 1000000000 + info.stx_btime.tv_nsec;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
}

}  // namespace

std::vector<std::string> InstalledMaps::FindInstalledMaps() {
    const std::string folder = Application::persistentDataPath() + "/maps/";
    std::vector<std::string> out;
    if (!Files::IsDirectory(folder)) return out;
    std::string error;
    auto entries = Files::List(folder, &error);
    if (!entries) {
        Debug::LogError("cannot list maps: " + error);
        return out;
    }
    struct Found {
        int64_t created, written;
        std::string name, path;
    };
    std::vector<Found> found;
    for (const auto& e : *entries)
        if (e.isDirectory)
            found.push_back({CreatedAt(e.path, e.lastWriteTime),
                             std::chrono::duration_cast<std::chrono::nanoseconds>(e.lastWriteTime.time_since_epoch()).count(),
                             e.name, e.path.string()});
    // Folders made within one clock tick share their creation time: the later change goes first then.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.created != b.created) return a.created > b.created;
        // Names are unique within one folder, so this last key leaves no ties and the order does
        // not depend on how the folder was listed.
        return a.written != b.written ? a.written > b.written : a.name < b.name;
    });
    for (auto& f : found) out.push_back(std::move(f.path));
    return out;
}

std::string InstalledMaps::GetPlatformString() { return Application::platform(); }
