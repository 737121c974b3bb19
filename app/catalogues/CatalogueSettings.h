#pragma once

#include <filesystem>
#include <string>

class IHttp;

// Where the catalogues live: the saves index, the mods service and its file store, the news
// server, the map catalogue and its archives. Read from "catalogs.json" in the data folder
// ({"savesIndex", "modsService", "modsStore", "news", "mapsApi", "mapsArchives"}, each an http(s)
// address; the map ones only where the command line left them unset); a missing file or key leaves
// that catalogue unset, and an unset catalogue asks nothing and shows its panel's error.
class CatalogueSettings {
public:
    static inline IHttp* Http = nullptr;  // none: the program's web client
    static inline std::string NewsUrl;

    static IHttp* Client();
    // Reads the file into the clients' settings; a broken file is logged and sets nothing.
    static void Load(const std::filesystem::path& file);
    static void LoadFromDataFolder();
};
