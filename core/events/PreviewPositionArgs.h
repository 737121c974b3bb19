#pragma once

#include "core/EventArgs.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Transform;

// Payload of "PreviewPosition". Components are valid for the one dispatch only.
struct PreviewPositionArgs : EventArgs {
    Vector3 Position;
    Quaternion Rotation;
    Transform* Target = nullptr;  // transform under the preview or none
    bool IsCollided = false;
};
