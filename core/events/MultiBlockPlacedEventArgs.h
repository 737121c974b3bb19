/*
 * Describes a single item placed on a bearing, together with the new Root it starts. Everything is
 * held by value, and existing objects are named by GUID text instead of pointers.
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

// Payload of "MultiblockCreatedOnBearing", "OnBuildMultiblockOnBearingFromNetwork".
struct MultiBlockPlacedEventArgs : EventArgs {
    std::string RootGuid;  // GUID for the new Root
    std::string BearingMultiblockGuid;  // item carrying the bearing
    // The item GUID alone does not pick a bearing: block index and side are needed with it.
    int32_t BlockIndex = 0;
    BlockSide Side = BlockSide::Up;
    ::ItemType ItemType = ::ItemType::WoodBlock;
    Vector3 RelativePosition;
    Quaternion RelativeRotation;
    std::vector<std::string> ConnectionGuids;
    int32_t OnlineRootId = 0;
    std::string MultiblockGuid;
    std::string ModUuid;
    std::string ModName;
    std::string ModInfo;
};
