/*
 * Carries a joint between the physics engine and a MessagePack record. On the way out, FromRoot
 * copies the joint through FromJoint, works out what the joint belongs to, and Serialize writes
 * the result; on the way in, Deserialize checks and fills a record and ApplyTo puts its joint
 * fields on an existing joint. Serialize and Deserialize must agree on key texts, type texts and
 * value types, so a field is added or renamed in both, along with the map's entry count.
 */
#include "core/bearings/JointData.h"

#include <algorithm>

#include "core/Block.h"
#include "core/MsgPackForms.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "engine/math/FloatText.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"

using namespace MsgPackForms;

namespace {

// Written as the nested maps' type entries and asked for again by Deserialize, so changing either
// text makes the two sides disagree.
constexpr const char* kLimitType = "SoftJointLimitSave";
constexpr const char* kSpringType = "SoftJointLimitSpringSave";

// The enum's number goes on the wire, and Deserialize takes 0 to 2; renumbering the enum would
// change the meaning of records.
void PackMotion(Packer& p, ConfigurableJointMotion m) { p.pack_int32(static_cast<int32_t>(m)); }

std::string Vec(const Vector3& v) {
    return "(" + FloatText::General(v.x) + ", " + FloatText::General(v.y) + ", " + FloatText::General(v.z) + ")";
}
std::string Rot(const Quaternion& q) {
    return "(" + FloatText::General(q.x) + ", " + FloatText::General(q.y) + ", " + FloatText::General(q.z) + ", " +
           FloatText::General(q.w) + ")";
}
const char* MotionName(ConfigurableJointMotion m) {
    switch (m) {
        case ConfigurableJointMotion::Locked: return "Locked";
        case ConfigurableJointMotion::Limited: return "Limited";
        case ConfigurableJointMotion::Free: return "Free";
    }
    // Reached only by a number outside the enum, which then prints as no text.
    return "";
}
const char* ProjectionName(JointProjectionMode p) {
    switch (p) {
        case JointProjectionMode::None: return "None";
        case JointProjectionMode::PositionAndRotation: return "PositionAndRotation";
        case JointProjectionMode::PositionOnly: return "PositionOnly";
    }
    return "";
}

}  // namespace

// The values are given by position as spring, damper, maximum force. All three are floats, so
// swapping two would still compile.
JointDrive JointData::GetAngularXDrive() const {
    return JointDrive{positionSpringAngularXDrive, positionDamperAngularXDrive, maximumForceAngularXDrive};
}
JointDrive JointData::GetAngularYZDrive() const {
    return JointDrive{positionSpringAngularYZDrive, positionDamperAngularYZDrive, maximumForceAngularYZDrive};
}
void JointData::SetAngularXDrive(const JointDrive& d) {
    maximumForceAngularXDrive = d.maximumForce;
    // Written as a constant because the drive passed in supplies no mode; GetAngularXDrive does
    // not read it back either.
    modeAngularXDrive = 0;
    positionDamperAngularXDrive = d.positionDamper;
    positionSpringAngularXDrive = d.positionSpring;
}
void JointData::SetAngularYZDrive(const JointDrive& d) {
    maximumForceAngularYZDrive = d.maximumForce;
    modeAngularYZDrive = 0;
    positionDamperAngularYZDrive = d.positionDamper;
    positionSpringAngularYZDrive = d.positionSpring;
}

// Leaves the case fields at their defaults (Type -1, BlockIndex -1, empty item GUIDs); FromRoot
// fills them afterwards.
JointData JointData::FromJoint(const ConfigurableJoint& joint) {
    JointData d;
    // The GUID stays empty both without a connected body and with a body whose object has no Root.
    if (const Rigidbody* body = joint.connectedBody())
        if (const ::Root* root = body->GetComponent<::Root>()) d.ConnectedRigidbodyRootGuid = root->GUID.ToString();
    d.ConnectedAnchor = joint.connectedAnchor();
    d.AngularXMotion = joint.angularXMotion();
    d.AngularYMotion = joint.angularYMotion();
    d.AngularZMotion = joint.angularZMotion();
    d.Axis = joint.axis();
    d.SecondaryAxis = joint.secondaryAxis();
    d.TargetRotation = joint.targetRotation();
    d.SetAngularXDrive(joint.angularXDrive());
    d.SetAngularYZDrive(joint.angularYZDrive());
    d.LinearLimit = {joint.linearLimit().limit, joint.linearLimit().bounciness};
    d.LinearLimitSpring = {joint.linearLimitSpring().spring, joint.linearLimitSpring().damper};
    d.XMotion = joint.xMotion();
    d.YMotion = joint.yMotion();
    d.ZMotion = joint.zMotion();
    d.ProjectionMode = joint.projectionMode();
    d.Anchor = joint.anchor();
    return d;
}

std::optional<JointData> JointData::FromRoot(const ::Root& root, const ::Root* groundRoot) {
    const ConfigurableJoint* joint = root.GetComponent<ConfigurableJoint>();
    if (!joint) return std::nullopt;
    JointData d = FromJoint(*joint);
    // An item on a bearing decides the case first, so such a Root is never tried as a suspension
    // part.
    if (const ::MultiBlock* onBearing = root.MultiblockAttachedToBearing.get()) {
        d.Type = 0;
        d.MultiblockAttachedToBearingGuid = onBearing->GUID.ToString();
        // The ground Root stands in only when there is no connected body. A body without a Root
        // replaces it with null, and the record goes back as Type 0 with no carrying block.
        const ::Root* carrying = groundRoot;
        if (const Rigidbody* body = joint->connectedBody()) carrying = body->GetComponent<::Root>();
        if (!carrying) return d;
        // The inner loop checks all six faces of a block, so a block that carries several bearings
        // needs only one visit.
        std::vector<const Block*> seen;
        for (const auto& ref : carrying->Bearings) {
            const Bearing* bearing = ref.get();
            const Block* block = bearing ? bearing->ParentBlock.get() : nullptr;
            // Skips references that no longer lead to a bearing or a block, besides the blocks
            // already visited.
            if (!block || std::find(seen.begin(), seen.end(), block) != seen.end()) continue;
            seen.push_back(block);
            bool found = false;
            // Last matching face wins, in this order.
            for (const BlockSide side : {BlockSide::Back, BlockSide::Forward, BlockSide::Left, BlockSide::Right,
                                         BlockSide::Up, BlockSide::Bottom}) {
                // Compares joint identity, not settings. If both Back and Up held this joint, Back
                // would be stored first and then replaced by Up.
                if (block->GetJointBySide(side) == joint) {
                    d.Side = side;
                    found = true;
                }
            }
            // The item GUID and index are filled only for a block that really holds the joint, so
            // they always belong with Side.
            if (!found) continue;
            // A block without an item leaves the GUID empty, but its index is still stored.
            if (const ::MultiBlock* item = block->MultiBlock.get()) d.MultiblockGuid = item->GUID.ToString();
            d.BlockIndex = static_cast<int16_t>(block->Index);
            // The first block holding the joint ends the search.
            break;
        }
        // Also reached when no block held the joint: Type is 0 while the item GUID is empty,
        // BlockIndex is -1 and Side is Back.
        return d;
    }
    // The hook is tested before the call because calling an empty std::function throws.
    if (SuspensionCase && SuspensionCase(root, d)) {
        d.Type = 1;
        return d;
    }
    Debug::Log("no mb attached to bearing and this is no suspension");
    // The record is still returned with Type -1, so callers get the joint's fields; only a Root
    // without a joint gives nullopt.
    return d;
}

void JointData::ApplyTo(ConfigurableJoint& joint) const {
    joint.SetConnectedAnchor(ConnectedAnchor);
    joint.SetAngularXMotion(AngularXMotion);
    joint.SetAngularYMotion(AngularYMotion);
    joint.SetAngularZMotion(AngularZMotion);
    joint.SetAxis(Axis);
    joint.SetSecondaryAxis(SecondaryAxis);
    joint.SetTargetRotation(TargetRotation);
    joint.SetAngularXDrive(GetAngularXDrive());
    joint.SetAngularYZDrive(GetAngularYZDrive());
    // Starts from the joint's current limit, so whatever else that value holds is kept; the spring
    // below is replaced as a whole.
    SoftJointLimit limit = joint.linearLimit();
    limit.limit = LinearLimit.Limit;
    limit.bounciness = LinearLimit.Bounciness;
    joint.SetLinearLimit(limit);
    joint.SetLinearLimitSpring(SoftJointLimitSpring{LinearLimitSpring.Spring, LinearLimitSpring.Damper});
    joint.SetXMotion(XMotion);
    joint.SetYMotion(YMotion);
    joint.SetZMotion(ZMotion);
    joint.SetProjectionMode(ProjectionMode);
    joint.SetAnchor(Anchor);
}

std::vector<uint8_t> JointData::Serialize(const JointData& d) {
    msgpack::sbuffer buffer;
    Packer p(buffer);
    // The map header comes before its entries and must state their exact number: the type entry
    // plus 31 fields makes 32. A nested map counts as one entry here, whatever it holds. A wrong
    // count would make a reader take too few or too many pairs.
    p.pack_map(32);
    TypeEntry(p, kTypeName);
    Key(p, "ConnectedRigidbodyRootGuid"); Str(p, d.ConnectedRigidbodyRootGuid);
    Key(p, "ConnectedAnchor"); Vec3(p, d.ConnectedAnchor);
    Key(p, "AngularXMotion"); PackMotion(p, d.AngularXMotion);
    Key(p, "AngularYMotion"); PackMotion(p, d.AngularYMotion);
    Key(p, "AngularZMotion"); PackMotion(p, d.AngularZMotion);
    Key(p, "Axis"); Vec3(p, d.Axis);
    Key(p, "SecondaryAxis"); Vec3(p, d.SecondaryAxis);
    Key(p, "TargetRotation"); Quat(p, d.TargetRotation);
    Key(p, "modeAngularXDrive"); p.pack_int32(d.modeAngularXDrive);
    Key(p, "positionSpringAngularXDrive"); F32(p, d.positionSpringAngularXDrive);
    Key(p, "positionDamperAngularXDrive"); F32(p, d.positionDamperAngularXDrive);
    Key(p, "maximumForceAngularXDrive"); F32(p, d.maximumForceAngularXDrive);
    Key(p, "modeAngularYZDrive"); p.pack_int32(d.modeAngularYZDrive);
    Key(p, "positionSpringAngularYZDrive"); F32(p, d.positionSpringAngularYZDrive);
    Key(p, "positionDamperAngularYZDrive"); F32(p, d.positionDamperAngularYZDrive);
    Key(p, "maximumForceAngularYZDrive"); F32(p, d.maximumForceAngularYZDrive);
    Key(p, "LinearLimit");
    // Type entry, Limit and Bounciness; the nested map has its own count, apart from the outer 32.
    p.pack_map(3);
    TypeEntry(p, kLimitType);
    Key(p, "Limit"); F32(p, d.LinearLimit.Limit);
    Key(p, "Bounciness"); F32(p, d.LinearLimit.Bounciness);
    Key(p, "LinearLimitSpring");
    p.pack_map(3);
    TypeEntry(p, kSpringType);
    Key(p, "Spring"); F32(p, d.LinearLimitSpring.Spring);
    Key(p, "Damper"); F32(p, d.LinearLimitSpring.Damper);
    Key(p, "XMotion"); PackMotion(p, d.XMotion);
    Key(p, "YMotion"); PackMotion(p, d.YMotion);
    Key(p, "ZMotion"); PackMotion(p, d.ZMotion);
    Key(p, "ProjectionMode"); p.pack_int32(static_cast<int32_t>(d.ProjectionMode));
    Key(p, "Type"); p.pack_int16(d.Type);
    Key(p, "MultiblockGuid"); Str(p, d.MultiblockGuid);
    Key(p, "BlockIndex"); p.pack_int16(d.BlockIndex);
    Key(p, "Side"); p.pack_int32(static_cast<int32_t>(d.Side));
    Key(p, "Anchor"); Vec3(p, d.Anchor);
    Key(p, "MultiblockAttachedToBearingGuid"); Str(p, d.MultiblockAttachedToBearingGuid);
    // The second base is written before the first, following the declaration order.
    Key(p, "SecondBaseMultiblockGuid"); Str(p, d.SecondBaseMultiblockGuid);
    Key(p, "FirstBaseMultiblockGuid"); Str(p, d.FirstBaseMultiblockGuid);
    Key(p, "SavedAnchor"); Vec3(p, d.SavedAnchor);
    return Bytes(buffer);
}

std::optional<JointData> JointData::Deserialize(std::span<const uint8_t> bytes, std::string* error) {
    // Caps on what the unpacker accepts: 64 array elements, 64 map entries, kMaxText for strings
    // and for binaries, 64 extension bytes and 8 levels of nesting. The record's 32 entries and
    // its nested maps fit; growing it past 64 entries would need a higher cap.
    const msgpack::unpack_limit limit(64, 64, kMaxText, kMaxText, 64, 8);
    return DecodeRecord<JointData>(bytes, limit, kTypeName, error, [](MapReader& r, JointData& d) {
        // The checks are joined with &&, so reading stops at the first bad value and later fields
        // are not looked at. The ranges follow the fields: motions take 0 to 2, Type takes -1 to
        // 1, and BlockIndex takes the whole 16-bit range, so -1 passes but 40000 does not.
        return r.Str("ConnectedRigidbodyRootGuid", d.ConnectedRigidbodyRootGuid) &&
               r.Vec3("ConnectedAnchor", d.ConnectedAnchor) && r.InRange("AngularXMotion", 0, 2, d.AngularXMotion) &&
               r.InRange("AngularYMotion", 0, 2, d.AngularYMotion) &&
               r.InRange("AngularZMotion", 0, 2, d.AngularZMotion) && r.Vec3("Axis", d.Axis) &&
               r.Vec3("SecondaryAxis", d.SecondaryAxis) && r.Quat("TargetRotation", d.TargetRotation) &&
               r.InRange("modeAngularXDrive", 0, 3, d.modeAngularXDrive) &&
               r.F32("positionSpringAngularXDrive", d.positionSpringAngularXDrive) &&
               r.F32("positionDamperAngularXDrive", d.positionDamperAngularXDrive) &&
               r.F32("maximumForceAngularXDrive", d.maximumForceAngularXDrive) &&
               r.InRange("modeAngularYZDrive", 0, 3, d.modeAngularYZDrive) &&
               r.F32("positionSpringAngularYZDrive", d.positionSpringAngularYZDrive) &&
               r.F32("positionDamperAngularYZDrive", d.positionDamperAngularYZDrive) &&
               r.F32("maximumForceAngularYZDrive", d.maximumForceAngularYZDrive) &&
               r.Record("LinearLimit", kLimitType,
                        [&](MapReader& in) {
                            // Reads from the nested map's own reader but stores into the same
                            // outer record, which the lambda captures by reference.
                            return in.F32("Limit", d.LinearLimit.Limit) &&
                                   in.F32("Bounciness", d.LinearLimit.Bounciness);
                        }) &&
               r.Record("LinearLimitSpring", kSpringType,
                        [&](MapReader& in) {
                            // Must use the inner reader as well, since these two keys exist only
                            // inside the nested map.
                            return in.F32("Spring", d.LinearLimitSpring.Spring) &&
                                   in.F32("Damper", d.LinearLimitSpring.Damper);
                        }) &&
               r.InRange("XMotion", 0, 2, d.XMotion) && r.InRange("YMotion", 0, 2, d.YMotion) &&
               r.InRange("ZMotion", 0, 2, d.ZMotion) && r.InRange("ProjectionMode", 0, 2, d.ProjectionMode) &&
               r.InRange("Type", -1, 1, d.Type) && r.Str("MultiblockGuid", d.MultiblockGuid) &&
               r.InRange("BlockIndex", INT16_MIN, INT16_MAX, d.BlockIndex) && r.InRange("Side", 0, 5, d.Side) &&
               r.Vec3("Anchor", d.Anchor) &&
               r.Str("MultiblockAttachedToBearingGuid", d.MultiblockAttachedToBearingGuid) &&
               r.Str("SecondBaseMultiblockGuid", d.SecondBaseMultiblockGuid) &&
               r.Str("FirstBaseMultiblockGuid", d.FirstBaseMultiblockGuid) && r.Vec3("SavedAnchor", d.SavedAnchor);
    });
}

// Builds text for people to read; nothing here parses it back.
std::string JointData::ToString() const {
    std::string t = "joint:\n";
    t += "ConnectedRigidbodyRootGuid " + ConnectedRigidbodyRootGuid + "\n";
    t += "ConnectedAnchor " + Vec(ConnectedAnchor) + "\n";
    // The std::string is needed, because a literal and the name's char pointer cannot be added
    // together.
    t += std::string("AngularXMotion ") + MotionName(AngularXMotion) + "\n";
    t += std::string("AngularYMotion ") + MotionName(AngularYMotion) + "\n";
    t += std::string("AngularZMotion ") + MotionName(AngularZMotion) + "\n";
    t += "Axis" + Vec(Axis) + "\n";
    t += "SecondaryAxis " + Vec(SecondaryAxis) + "\n";
    t += "TargetRotation " + Rot(TargetRotation) + "\n";
    // The drives get a fixed text in place of their values.
    t += "AngularXDrive im lazy\n";
    t += "AngularYZDrive im lazy\n";
    // Bounciness comes before the colon and the limit after it, the reverse of the order on the
    // wire.
    t += "LinearLimit " + FloatText::General(LinearLimit.Bounciness) + ":" + FloatText::General(LinearLimit.Limit) + "\n";
    // Likewise damper first, then spring.
    t += "LinearLimitSpring " + FloatText::General(LinearLimitSpring.Damper) + ":" +
         FloatText::General(LinearLimitSpring.Spring) + "\n";
    t += std::string("XMotion ") + MotionName(XMotion) + "\n";
    t += std::string("YMotion ") + MotionName(YMotion) + "\n";
    t += std::string("ZMotion ") + MotionName(ZMotion) + "\n";
    t += std::string("ProjectionMode ") + ProjectionName(ProjectionMode) + "\n";
    // The 16-bit number is widened to int, so it prints as digits, such as -1 for neither case.
    t += "Type " + std::to_string(Type) + "\n";
    t += "MultiblockGuid " + MultiblockGuid + "\n";
    t += "BlockIndex " + std::to_string(BlockIndex) + "\n";
    t += "Side " + std::string(BlockSideName(Side)) + "\n";
    t += "Anchor " + Vec(Anchor) + "\n";
    t += "MultiblockAttachedToBearingGuid " + MultiblockAttachedToBearingGuid + "\n";
    t += "SecondBaseMultiblockGuid " + SecondBaseMultiblockGuid + "\n";
    return t;
}
