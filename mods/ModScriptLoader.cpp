/*
 * Loads a mod's script text by name, resolving it through ModFiles::ResolveInMod with the mod's
 * _dirname; a refused name and a missing file give the same result.
 */
#include "mods/ModScriptLoader.h"

#include <filesystem>

#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "mods/ModFiles.h"

std::optional<std::string> ModScriptLoader::LoadFile(std::string_view name) const {
    const auto path = ModFiles::ResolveInMod(mod_._dirname, name);
    if (path) Debug::Log("lua script path: " + path->string());
    std::error_code ec;
    if (!path || !Files::IsFile(*path)) {
        Debug::Log("lua file not found: " + std::string(name));
        return std::nullopt;
    }
    // file_size runs before `ec` is read, so a size that cannot be determined is refused like one
    // above the limit.
    if (std::filesystem::file_size(*path, ec) > kMaxScriptBytes || ec) {
        Debug::LogError("lua file too large: " + std::string(name));
        return std::nullopt;
    }
    return Files::ReadAllText(*path);
}

bool ModScriptLoader::ScriptFileExists(std::string_view name) const {
    const auto path = ModFiles::ResolveInMod(mod_._dirname, name);
    return path && Files::IsFile(*path);
}
