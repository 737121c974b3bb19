#pragma once

#include <vector>

#include "app/services/ItemType.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// A decoration on a placed item; pose relative to the carrying item.
struct DecorationSave {
    ::ItemType ItemType = ::ItemType::WoodBlock;
    Vector3 LocalPosition;
    Quaternion LocalRotation{0, 0, 0, 0};
    std::vector<Color> Colors;  // one per paintable renderer of the decoration
};
