/*
 * Unpacks an archive into a staging folder and swaps that folder into the target's place by
 * renaming. The old folder is kept under another name until the swap has succeeded. Renaming does
 * not cross file systems, so the archive and the target must be on the same one.
 */
#include "saves/catalog/MapArchive.h"

#include <random>

#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"

namespace fs = std::filesystem;

namespace {

// The random number keeps the folders of separate installs apart.
fs::path Beside(const fs::path& archive, const std::string& tag) {
    static std::mt19937_64 random{std::random_device{}()};
    return archive.parent_path() / (MapArchive::kStagingPrefix + tag + "-" + std::to_string(random()));
}

}  // namespace

bool MapArchive::Install(const fs::path& archive, const fs::path& target, std::string* error) {
    return Install(archive, target, ZipExtractor::Limits{}, error);
}

bool MapArchive::Install(const fs::path& archive, const fs::path& target, const ZipExtractor::Limits& limits,
                         std::string* error) {
    std::string why;
    const auto fail = [&](const std::string& text) {
        Debug::LogError("archive " + archive.filename().string() + " not installed: " + text);
        if (error) *error = text;
        return false;
    };
    // A rename does not create missing parent folders, so the target's parent must exist first.
    if (!Files::CreateDirectories(target.parent_path(), &why)) return fail(why);
    const fs::path staging = Beside(archive, "new");
    if (ZipExtractor::Extract(archive, staging, limits, &why) != 0) {
        Files::DeleteRecursive(staging);
        return fail(why);
    }
    std::error_code ec;
    // The old folder steps aside first and comes back when the new one can't take its place.
    fs::path old;
    if (fs::exists(target, ec)) {
        old = Beside(archive, "old");
        fs::rename(target, old, ec);
        if (ec) {
            Files::DeleteRecursive(staging);
            return fail("cannot replace " + target.string() + ": " + ec.message());
        }
    }
    fs::rename(staging, target, ec);
    if (ec) {
        // Taken now, because the rename that brings the old folder back overwrites ec.
        const std::string text = ec.message();
        Files::DeleteRecursive(staging);
        if (!old.empty()) fs::rename(old, target, ec);
        return fail("cannot move the map into place: " + text);
    }
    // Deleted last, when the new folder is in place and the old one is no longer needed to go back
    // to.
    if (!old.empty()) Files::DeleteRecursive(old);
    return true;
}
