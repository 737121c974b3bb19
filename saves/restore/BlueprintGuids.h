#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "core/records/BlueprintSave.h"

// Fresh identities for one placement of a blueprint: every GUID reference is rewritten through one
// old-to-new map, so references between the blueprint's own items stay consistent.
class BlueprintGuids {
public:
    using Map = std::unordered_map<std::string, std::string>;

    static void RenewGuids(BlueprintSave& blueprint);
    // An empty or missing text is logged and left; any other is replaced with GetNewGuid.
    static void ReplaceGuid(std::optional<std::string>& text, Map& map);
    static void ReplaceGuid(std::string& text, Map& map);
    static void ReplaceConnectionGuids(ConnectionSave& connection, Map& map);
    // The same old text always yields the same new one within a map.
    static const std::string& GetNewGuid(const std::string& old, Map& map);
};
