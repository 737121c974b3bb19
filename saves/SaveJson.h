#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/records/BlueprintSave.h"
#include "core/records/LevelSave.h"
#include "saves/SaveReadResult.h"

// The one JSON form of level saves, blueprints and shared Roots.
// Writing: members in record order, every member (nulls too), two-space indentation, enumerations as
// integers, the save float text. Reading is tolerant: unknown members are ignored, missing ones keep
// the record's defaults; a value of the wrong JSON type fails the whole read with its member path.
class SaveJson {
public:
    // The largest text a read takes (the largest real levels are near 11 MB), and the memory a read may
    // spend on it before it is refused.
    static constexpr size_t kMaxTextBytes = size_t(64) << 20;
    static constexpr size_t kMaxReadBytes = size_t(256) << 20;

    static std::string Write(const LevelSave& save);
    static std::string Write(const BlueprintSave& save);
    static std::string Write(const RootSave& save);

    static SaveReadResult<LevelSave> ReadLevelSave(std::string_view text);
    static SaveReadResult<BlueprintSave> ReadBlueprintSave(std::string_view text);
    static SaveReadResult<RootSave> ReadRootSave(std::string_view text);
};
