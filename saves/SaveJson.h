#pragma once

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
    static std::string Write(const LevelSave& save);
    static std::string Write(const BlueprintSave& save);
    static std::string Write(const RootSave& save);

    static SaveReadResult<LevelSave> ReadLevelSave(std::string_view text);
    static SaveReadResult<BlueprintSave> ReadBlueprintSave(std::string_view text);
    static SaveReadResult<RootSave> ReadRootSave(std::string_view text);
};
