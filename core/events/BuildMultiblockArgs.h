/*
 * Describes a batch of items of one kind to be built on a single bearing. Root, bearing item and
 * new items are all named by GUID text, so the payload holds no scene pointers.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/services/ItemType.h"
#include "core/BlockSide.h"
#include "core/EventArgs.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Payload of "MultiblocksCreatedOnBearing", "OnBuildMultiblocksOnBearingFromNetwork".
struct BuildMultiblockArgs : EventArgs {
    std::string RootGuid;
    std::string BearingMultiblockGuid;
    int32_t BlockIndex = 0;
    BlockSide Side = BlockSide::Up;
    ::ItemType ItemType = ::ItemType::WoodBlock;
    // One ItemType covers the whole batch, while poses and GUIDs are lists whose lengths the
    // struct itself does not tie together.
    std::vector<Vector3> RelativePositions;
    std::vector<Quaternion> RelativeRotations;
    std::vector<std::string> MultiblockGuids;
    std::string AttachedMultiblockGuid;  // the item that touches the bearing
    int32_t OnlineRootId = 0;
};
