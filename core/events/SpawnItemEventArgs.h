#pragma once

#include <string>
#include <vector>

#include "app/services/ItemType.h"
#include "core/EventArgs.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Transform;

// Payload of "OnBuildFromNetwork". Components are valid for the one dispatch only.
struct SpawnItemEventArgs : EventArgs {
    Transform* RootTransform = nullptr;  // transform of the target Root
    ::ItemType ItemType = ::ItemType::WoodBlock;
    Vector3 RelativePosition;
    Quaternion RelativeRotation;
    bool IsGrounded = false;
    bool CombineMeshes = false;  // passed to Root::Put
    bool RecalculateMass = false;  // use Root::PutAndRecalculateMass
    std::string MultiblockGuid;
    std::vector<std::string> ConnectionGuids;
    std::string ModUuid;
    std::string ModName;
    std::string ModInfo;
    std::vector<Color> Colors;
};
