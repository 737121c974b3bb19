#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

// Remembers a local pose and puts its object back to it on Restore. ConnectedAnchor is only kept.
class RestoreRotation final : public Behaviour {
public:
    Quaternion Rotation;
    Vector3 Position;
    Vector3 ConnectedAnchor;
    void Restore();
};
