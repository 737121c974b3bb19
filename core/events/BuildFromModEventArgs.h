#pragma once

#include <string>

#include "app/services/ItemType.h"
#include "core/EventArgs.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Root;

// Payload of "BuildFromMod". Components are valid for the one dispatch only.
struct BuildFromModEventArgs : EventArgs {
    ::ItemType ItemType = ::ItemType::WoodBlock;
    Vector3 RelativePosition;  // in the Root's frame
    Quaternion RelativeRotation;
    ::Root* Root = nullptr;
    std::string ModUuid;
    std::string ModName;
    std::string ModInfo;
    std::string MultiblockGuid;  // GUID text chosen by the sender
};
