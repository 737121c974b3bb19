#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The mods browser's folder work: the installed mod folders, installing a downloaded archive, and
// removing mods and downloaded archives. Only plain folder names directly under the mods folder
// are ever touched.
class ModInstaller {
public:
    using Path = std::filesystem::path;

    // The persistent data folder + "/downloads".
    static Path DownloadsFolder();
    // DownloadsFolder() / (id + ".zip"); empty for an id that is no plain folder name.
    static Path ArchivePath(std::string_view id);

    // Full paths of the direct sub-folders of the mods folder ("tools" too), newest first.
    static std::vector<std::string> FindInstalledMods();

    // Unpacks `archive` into the mods folder's `id` folder with the checked unpack. The archive is
    // unpacked beside it first: a refused or broken archive writes nothing into the mods folder.
    // Over an earlier install the archive's files replace theirs and other files stay.
    static bool Install(const Path& archive, std::string_view id, std::string* error = nullptr);

    // Every sub-folder of the mods folder with its content, "tools" too. Links are removed, not followed.
    static void DeleteAllMods();
    // Every file directly in the downloads folder.
    static void ClearDownloads();
};
