#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector3.h"

struct SuspensionSave {
    float Spring = 0;
    float Damper = 0;
    Vector3 Anchor;
    Vector3 ConnectedAnchor;  // the writer stores the joint's anchor here as well
    std::optional<std::string> SecondBaseGUID;
    Vector3 SavedAnchor;
};
