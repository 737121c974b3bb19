/*
 * Holds a saved blueprint: its Roots, two texts and a viewpoint whose rotation starts all zero,
 * not identity.
 */
#pragma once

#include <string>
#include <vector>

#include "core/records/RootSave.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

struct BlueprintSave {
    std::vector<RootSave> DynamicRoots;
    std::string Description;
    std::string Author;
    Vector3 PointOfViewPosition;
    Quaternion PointOfViewRotation{0, 0, 0, 0};
};
