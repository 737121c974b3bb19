#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "blocks/mods/ModJson.h"

// Bounds of a mod's records: the largest real "info.json" files are tens of kilobytes.
constexpr std::uintmax_t kMaxModJsonBytes = std::uintmax_t{4} << 20;
constexpr std::size_t kMaxModBlocks = 1000;        // simple blocks of one mod
constexpr std::size_t kMaxBlockConnections = 256;  // connection points of one block

// Reads the mod records: member names matched without regard to case, unknown members ignored,
// absent ones keep their defaults; values keep their case. nullopt and `error` set when the text
// is not JSON, a member has the wrong type, or the text or a list is over its bound.
std::optional<ModInfoJson> ParseModInfoJson(std::string_view text, std::string* error = nullptr);
std::optional<ToolJson> ParseToolJson(std::string_view text, std::string* error = nullptr);
// The text of a mod record file, refused by its size before anything is read.
std::optional<std::string> ReadModJsonFile(const std::filesystem::path& path, std::string* error = nullptr);
