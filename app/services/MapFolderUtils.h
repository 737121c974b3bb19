#pragma once

#include <string>

class MapFolderUtils {
public:
    // True when persistent data + "/" + folder holds a subfolder named exactly `mapId`. The id comes
    // from rooms and saves, so only one plain folder name counts: nothing with a slash, backslash
    // or control character, no "." or "..", nothing empty.
    static bool IsMapInstalled(const std::string& mapId, const std::string& folder);
    static bool IsPlainFolderName(const std::string& name);
    // Worlds that saves and rooms name as custom maps but that come with the game.
    static bool IsBuiltInMap(const std::string& mapId) { return mapId == "SpaceWorld" || mapId == "RainyWorld"; }
    // The data subfolder that holds a map: "paid" for the rainy world, "maps" for every other.
    static std::string FolderOf(const std::string& mapId) { return mapId == "RainyWorld" ? "paid" : "maps"; }
    // Whether a map can open: a built-in one always, another when its folder is there.
    static bool IsInstalled(const std::string& mapId) {
        return IsBuiltInMap(mapId) || IsMapInstalled(mapId, FolderOf(mapId));
    }
    // Removes persistent data + "/maps/" + the id with everything in it; false (logged) for an id
    // that is no plain folder name or a folder that cannot go.
    static bool DeleteMap(const std::string& mapId);
};
