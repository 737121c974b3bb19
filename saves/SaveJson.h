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
    // The one limit of a level's text, for the save service's writes and for every read: a level of
    // 200,000 items of the usual mix is 212 MB. The memory a read may spend before it is refused:
    // that mix takes 3.7 bytes per byte of text (measured), so any level the limit lets through reads.
    static constexpr size_t kMaxTextBytes = size_t(256) << 20;
    static constexpr size_t kMaxReadBytes = size_t(1024) << 20;
    // Entries one list keeps when read (the Roots of a level, the items of one Root ...).
    static constexpr size_t kMaxListItems = size_t(1) << 17;
    // Items of all Roots together: an item costs its record even when its text is "{}", so a small
    // slot of empty items is refused before the records are made.
    static constexpr size_t kMaxLevelItems = size_t(1) << 18;

    static std::string Write(const LevelSave& save);
    static std::string Write(const BlueprintSave& save);
    static std::string Write(const RootSave& save);

    static SaveReadResult<LevelSave> ReadLevelSave(std::string_view text);
    static SaveReadResult<BlueprintSave> ReadBlueprintSave(std::string_view text);
    static SaveReadResult<RootSave> ReadRootSave(std::string_view text);
};
