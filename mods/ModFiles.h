#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where a mod's files live, and names from outside (records, saves, scripts, MTL lines) turned into
// paths that stay inside their folder.
class ModFiles {
public:
    using Path = std::filesystem::path;

    // The persistent data folder + "/mods".
    static Path ModsFolder();
    // ModsFolder() / dirname; nullopt for anything but a plain folder name.
    static std::optional<Path> ModFolder(std::string_view dirname);
    static Path ToolsCacheFolder();

    // folder / name when the name is relative, has no ".." part and, following links, still lands
    // inside the folder; otherwise nullopt, which callers treat as a missing file.
    static std::optional<Path> Resolve(const Path& folder, std::string_view name);
    // Resolve inside the mod's folder.
    static std::optional<Path> ResolveInMod(std::string_view dirname, std::string_view name);

    // A single path part that is not "." or ".." and names no other folder.
    static bool IsPlainName(std::string_view name);
};
