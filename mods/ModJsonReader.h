#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "blocks/mods/ModJson.h"

// Reads the mod records: member names matched without regard to case, unknown members ignored,
// absent ones keep their defaults; values keep their case. nullopt and `error` set when the text
// is not JSON or a member has the wrong type.
std::optional<ModInfoJson> ParseModInfoJson(std::string_view text, std::string* error = nullptr);
std::optional<ToolJson> ParseToolJson(std::string_view text, std::string* error = nullptr);
