#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "blocks/mods/ModJson.h"

// The file loader of a mod's scripts: names resolve inside the mod's folder only (absolute names,
// ".." parts and links leading out are missing files).
class ModScriptLoader {
public:
    explicit ModScriptLoader(ModInfoJson mod) : mod_(std::move(mod)) {}

    std::optional<std::string> LoadFile(std::string_view name) const;
    bool ScriptFileExists(std::string_view name) const;

    static constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;

private:
    ModInfoJson mod_;
};
