#pragma once

#include <string>

class MapFolderUtils {
public:
    // True when persistent data + "/" + folder holds a subfolder named exactly `mapId`. The id comes
    // from rooms and saves, so only one plain folder name counts: nothing with a slash, backslash
    // or control character, no "." or "..", nothing empty.
    static bool IsMapInstalled(const std::string& mapId, const std::string& folder);
    static bool IsPlainFolderName(const std::string& name);
};
