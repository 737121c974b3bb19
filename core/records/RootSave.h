#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/BearingSave.h"
#include "core/records/JointSave.h"
#include "core/records/MultiblockSave.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// One Root. The ground Root keeps pose, mass, anchors zero, its rotations all four members 0, and no joint.
struct RootSave {
    std::vector<MultiblockSave> Multiblocks;
    std::vector<BearingSave> Bearings;
    Vector3 Position;                   // local to the parent transform
    Quaternion Rotation{0, 0, 0, 0};
    float Mass = 0;
    std::optional<std::string> GUID;
    std::optional<JointSave> Joint;
    std::optional<std::string> MultiblockAttachedToBearingGUID;  // only for a jointed Root
    std::optional<std::string> SuspensionSecondBaseGUID;         // only for a jointed Root
    Vector3 SavedAnchor;
    Vector3 RelativePosition;           // relative to the body it is jointed to
    Quaternion RelativeRotation{0, 0, 0, 0};
};
