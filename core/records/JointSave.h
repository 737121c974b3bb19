#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/records/JointDriveSave.h"
#include "core/records/SoftJointLimitSave.h"
#include "core/records/SoftJointLimitSpringSave.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// The configurable joint that ties a saved Root to another body. Motions: 0 locked, 1 limited, 2 free;
// projection: 0 none, 1 position and rotation, 2 position only.
struct JointSave {
    std::optional<std::string> ConnectedBodyGUID;  // GUID text of the Root joined to; none = the world
    Vector3 Anchor;
    Vector3 Axis;
    Vector3 ConnectedAnchor;
    Vector3 SecondaryAxis;
    Quaternion TargetRotation{0, 0, 0, 0};
    int32_t AngularXMotion = 0;
    int32_t AngularYMotion = 0;
    int32_t AngularZMotion = 0;
    JointDriveSave AngularXDrive;
    JointDriveSave AngularYZDrive;
    bool NewInfo = false;  // true in every record we write
    SoftJointLimitSave LinearLimit;
    SoftJointLimitSpringSave LinearLimitSpring;
    int32_t XMotion = 0;
    int32_t YMotion = 0;
    int32_t ZMotion = 0;
    int32_t ProjectionMode = 0;
    bool EnalbleCollision = false;  // written, never applied (the file's member is spelled so)
};
