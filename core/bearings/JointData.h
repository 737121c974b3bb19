#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/BlockSide.h"
#include "core/records/SoftJointLimitSave.h"
#include "core/records/SoftJointLimitSpringSave.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJointMotion.h"
#include "engine/physics/JointDrive.h"
#include "engine/physics/JointProjectionMode.h"

class ConfigurableJoint;
class Root;

// A Root's joint as peers receive it (custom type 'J'). Field names and order are the wire's.
struct JointData {
    std::string ConnectedRigidbodyRootGuid;  // empty: no connected body
    Vector3 ConnectedAnchor;
    ConfigurableJointMotion AngularXMotion = ConfigurableJointMotion::Locked;
    ConfigurableJointMotion AngularYMotion = ConfigurableJointMotion::Locked;
    ConfigurableJointMotion AngularZMotion = ConfigurableJointMotion::Locked;
    Vector3 Axis;
    Vector3 SecondaryAxis;
    Quaternion TargetRotation;
    int32_t modeAngularXDrive = 0;  // always 0: a drive value has no settable mode
    float positionSpringAngularXDrive = 0;
    float positionDamperAngularXDrive = 0;
    float maximumForceAngularXDrive = 0;
    int32_t modeAngularYZDrive = 0;
    float positionSpringAngularYZDrive = 0;
    float positionDamperAngularYZDrive = 0;
    float maximumForceAngularYZDrive = 0;
    SoftJointLimitSave LinearLimit;
    SoftJointLimitSpringSave LinearLimitSpring;
    ConfigurableJointMotion XMotion = ConfigurableJointMotion::Locked;
    ConfigurableJointMotion YMotion = ConfigurableJointMotion::Locked;
    ConfigurableJointMotion ZMotion = ConfigurableJointMotion::Locked;
    JointProjectionMode ProjectionMode = JointProjectionMode::None;
    int16_t Type = -1;                 // -1 neither; 0 hangs on a bearing; 1 a suspension's second part
    std::string MultiblockGuid;        // Type 0: the item whose block carries the bearing joint
    int16_t BlockIndex = -1;           // Type 0: that block's index in its item
    BlockSide Side = BlockSide::Back;  // Type 0: the face whose joint this is
    Vector3 Anchor;
    std::string MultiblockAttachedToBearingGuid;  // Type 0: the Root's item on the bearing
    std::string SecondBaseMultiblockGuid;         // Type 1
    std::string FirstBaseMultiblockGuid;          // Type 1
    Vector3 SavedAnchor;                          // Type 1

    static constexpr char kTypeCode = 'J';
    static constexpr const char* kTypeName = "JointData";

    // The drives as engine values (the mode is not carried).
    JointDrive GetAngularXDrive() const;
    JointDrive GetAngularYZDrive() const;
    void SetAngularXDrive(const JointDrive& drive);
    void SetAngularYZDrive(const JointDrive& drive);

    // Every joint field of `joint`; the connected Root's GUID text when its body belongs to a Root.
    static JointData FromJoint(const ConfigurableJoint& joint);
    // The joint that holds `root` (the configurable joint on its object), or none: the joint's fields,
    // then the case: hangs on a bearing (Type 0, carrying block looked up in the connected Root, or
    // in `groundRoot` without a connected body), else a suspension's second part (Type 1, filled by
    // SuspensionCase), else -1 with a log line.
    static std::optional<JointData> FromRoot(const Root& root, const Root* groundRoot);
    // When `root` is a suspension's second part: fills both bases' item GUIDs and the first base's
    // saved anchor and answers true. The suspension lives a layer above; the composition root installs
    // it (blocks' SuspensionJointCase). Empty: no Root is a suspension part.
    static inline std::function<bool(const Root& root, JointData& out)> SuspensionCase;
    // Writes the joint fields onto `joint` (drives rebuilt from the three floats; connected body and
    // the case fields are the caller's).
    void ApplyTo(ConfigurableJoint& joint) const;

    // One map: "_type" first, then every field in declaration order; the two limits as nested maps.
    static std::vector<uint8_t> Serialize(const JointData& data);
    // Accepts only our type texts; unknown keys are ignored, missing ones keep their defaults; a bad
    // value (wrong type, motion, mode, side or case out of range, non-finite number) rejects it.
    [[nodiscard]] static std::optional<JointData> Deserialize(std::span<const uint8_t> bytes,
                                                              std::string* error = nullptr);

    // Log text: "joint:" then one line per field.
    std::string ToString() const;
};
