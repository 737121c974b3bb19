#pragma once

#include "core/records/JointSave.h"

class ConfigurableJoint;
class Rigidbody;

// The saved form of a Root's joint and its way back onto a joint.
class JointRecords {
public:
    // Every field of the joint; NewInfo true; ConnectedBodyGUID the connected Root's GUID text (none
    // without a connected body or when that body belongs to no Root).
    static JointSave ToSave(const ConfigurableJoint& joint);
    // Puts the record onto `joint`, connected to `connectedBody` (none: the world). Records written
    // before NewInfo existed get X limited, Y and Z locked and keep the joint's linear limit, spring
    // and projection. Collision between the joined bodies is always switched off.
    static void Apply(const JointSave& save, ConfigurableJoint& joint, Rigidbody* connectedBody);
};
