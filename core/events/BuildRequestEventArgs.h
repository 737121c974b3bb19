/*
 * Describes one placed item completely by value: Root and item are named by GUID text, so no scene
 * pointer is held.
 */
#pragma once

#include <string>
#include <vector>

#include "app/services/ItemType.h"
#include "core/EventArgs.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Payload of "MultiblockCreated".
struct BuildRequestEventArgs : EventArgs {
    std::string RootGuid;
    std::string MultiblockGuid;
    ::ItemType ItemType = ::ItemType::WoodBlock;
    Vector3 RelativePosition;  // in the Root's frame
    Quaternion RelativeRotation;  // local
    bool IsGrounded = false;
    // A list, because one item can have several connection points; empty until filled.
    std::vector<std::string> ConnectionGuids;
    std::string ModUuid;
    std::string ModName;
    std::string ModInfo;
};
