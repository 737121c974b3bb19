/*
 * Turns folder and file names into paths below the mods folder, with a check at each level. A
 * folder name must pass IsPlainName before it is joined to ModsFolder(); a file name goes through
 * Files::SafeJoin and then a comparison of canonical paths. ResolveInMod chains the two, and a
 * nullopt from either goes straight back to the caller.
 */
#include "mods/ModFiles.h"

#include <system_error>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

ModFiles::Path ModFiles::ModsFolder() { return Path(Application::persistentDataPath()) / "mods"; }

ModFiles::Path ModFiles::ToolsCacheFolder() { return ModsFolder() / "tools" / "cache"; }

bool ModFiles::IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        // char may be signed: without the cast, the bytes of UTF-8 names from 0x80 up would count
        // as below 0x20 and be refused.
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::optional<ModFiles::Path> ModFiles::ModFolder(std::string_view dirname) {
    if (!IsPlainName(dirname)) return std::nullopt;
    return ModsFolder() / Path(std::string(dirname));
}

std::optional<ModFiles::Path> ModFiles::Resolve(const Path& folder, std::string_view name) {
    auto joined = Files::SafeJoin(folder, name);
    if (!joined) return std::nullopt;
    std::error_code ec;
    // weakly_canonical follows links in the part of a path that exists and keeps the rest, so
    // names of files not yet there still resolve.
    const Path base = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return std::nullopt;
    const Path real = std::filesystem::weakly_canonical(*joined, ec);
    if (ec) return std::nullopt;
    // Compare part by part: "/mods/a" must not accept "/mods/ab/x".
    auto b = base.begin();
    auto r = real.begin();
    for (; b != base.end(); ++b, ++r) {
        if (b->empty() && std::next(b) == base.end()) break;  // trailing separator
        if (r == real.end() || *r != *b) return std::nullopt;
    }
    return joined;
}

std::optional<ModFiles::Path> ModFiles::ResolveInMod(std::string_view dirname, std::string_view name) {
    const auto folder = ModFolder(dirname);
    if (!folder) return std::nullopt;
    return Resolve(*folder, name);
}
