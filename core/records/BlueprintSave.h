#pragma once

#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "core/records/RootSave.h"

struct BlueprintSave {
    std::vector<RootSave> DynamicRoots;
    std::string Description;
    std::string Author;
    Vector3 PointOfViewPosition;
    Quaternion PointOfViewRotation{0, 0, 0, 0};
};
