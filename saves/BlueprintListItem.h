#pragma once

#include <string>

// One row of the blueprint browser: the picture's file name (with its extension) and full path.
struct BlueprintListItem {
    std::string Name;
    std::string Path;

    bool operator==(const BlueprintListItem&) const = default;
};
