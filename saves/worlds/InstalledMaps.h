#pragma once

#include <optional>
#include <string>
#include <vector>

// The custom maps of the data folder: one subfolder of "maps" per map, its name the map id.
class InstalledMaps {
public:
    // Full paths of the direct subfolders of persistent data + "/maps/", newest created first
    // (last change where the file system keeps no creation time; then by name).
    static std::vector<std::string> FindInstalledMaps();
    // The subfolder of a map package that holds this platform's scene.
    static std::string GetPlatformString();
};
