/*
 * Deletes outdated custom maps in one pass at startup. Awake guards the pass with a stored flag;
 * RemoveObsoleteMaps then looks at the scene bundle of each installed known map and deletes the
 * map if IsFrom2017 finds the year near the start of it.
 */
#include "app/maps/RemoveOldMaps.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "app/services/MapFolderUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "saves/worlds/InstalledMaps.h"

void RemoveOldMaps::Awake() {
    if (PlayerPrefs::GetInt("removeoldmaps") == 1) return;
    // Set before the folder check, so a start without a maps folder uses up the pass too.
    PlayerPrefs::SetInt("removeoldmaps", 1);
    if (!Files::IsDirectory(Application::persistentDataPath() + "/maps/")) return;
    Debug::Log("dir maps exists");
    RemoveObsoleteMaps();
}

bool RemoveOldMaps::IsFrom2017(const std::string& bundlePath) {
    std::ifstream in(bundlePath, std::ios::binary);
    if (!in) return false;
    in.seekg(18);
    std::string head(128, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Keeps only the bytes really read: a file of 50 bytes leaves 50 - 18 = 32 characters to
    // search.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head.find("2017") != std::string::npos;
}

void RemoveOldMaps::RemoveObsoleteMaps() {
    Debug::Log("Check and remove maps");
    for (const std::string_view view : kMapIds) {
        const std::string id(view);
        if (!MapFolderUtils::IsMapInstalled(id, "maps")) continue;
        const std::string bundle =
            Application::persistentDataPath() + "/maps/" + id + "/" + InstalledMaps::GetPlatformString() + "/scene";
        const bool old = IsFrom2017(bundle);
        Debug::Log(std::string("is 2017: ") + (old ? "True" : "False"));
        if (!old) continue;
        Debug::Log("delete map " + id);
        MapFolderUtils::DeleteMap(id);
    }
}
