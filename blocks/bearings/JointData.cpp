/*
 * Converts one physics joint to and from a flat record, and that record to and from MessagePack
 * bytes. FromJoint copies the joint's settings; FromRoot calls it and then adds which block and
 * face carry the joint. Serialize writes the record as a map of named keys, Deserialize checks and
 * reads it back through Reader, and ApplyTo puts the settings on an existing joint. ApplyTo
 * neither creates the joint nor connects a body, so the caller resolves the stored GUIDs itself.
 * ToString gives a partial text dump.
 */
#include "blocks/bearings/JointData.h"

#include <algorithm>

#include "blocks/Block.h"
#include "blocks/bearings/Bearing.h"
#include "blocks/bearings/detail/Float32Writer.h"
#include "core/MsgPackForms.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "engine/math/FloatText.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"

using namespace MsgPackForms;

namespace {

// Type tags of the two nested maps. Serialize writes them and Reader compares them, so changing
// one makes records already written fail to load.
constexpr const char* kLimitType = "SoftJointLimitSave";
constexpr const char* kSpringType = "SoftJointLimitSpringSave";

// Motions travel as plain integers, so the numeric values of the enum are part of the format and
// must not be reordered.
void PackMotion(Packer& p, ConfigurableJointMotion m) { p.pack_int32(static_cast<int32_t>(m)); }

// Reads typed fields out of one map. A missing key counts as success and leaves the output at its
// current value, so a record with fewer keys still loads with defaults; a key that is present but
// malformed is an error. It only refers to the map, so the unpacked object must outlive it.
struct Reader {
    const msgpack::object& m;
    std::string error;

    // Keeps the first message and returns false, so a reader can fail and report in one return
    // statement.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    // The output is assigned only after the text has been read, so a failure leaves the old string
    // in place.
    bool Str(const char* key, std::string& out) {
        const auto* v = Find(m, key);
        if (!v) return true;
        auto s = ReadStr(*v);
        if (!s) return Fail(std::string("bad text in ") + key);
        out = std::move(*s);
        return true;
    }
    // Takes the map as an argument because the limit readers use it on nested maps; the overload
    // below reads from the record itself.
    bool F32(const msgpack::object& map, const char* key, float& out) {
        const auto* v = Find(map, key);
        if (!v) return true;
        auto f = ReadF32(*v);
        if (!f) return Fail(std::string("bad number in ") + key);
        out = *f;
        return true;
    }
    bool F32(const char* key, float& out) { return F32(m, key, out); }
    // Both bounds are inclusive and are checked at 64 bits, before a caller narrows the value.
    // With bounds 0 and 3, a stored 3 passes and 4 fails.
    bool Int(const char* key, int64_t lo, int64_t hi, int64_t& out) {
        const auto* v = Find(m, key);
        if (!v) return true;
        auto i = ReadInt(*v);
        if (!i || *i < lo || *i > hi) return Fail(std::string("bad value in ") + key);
        out = *i;
        return true;
    }
    // Reads an enum stored as an integer from 0 to hi. The local starts at the current value, so a
    // missing key casts back to the same enum. With hi 2, a stored 3 fails before the cast and
    // never becomes an unnamed enum value.
    template <class E>
    bool Enum(const char* key, int64_t hi, E& out) {
        int64_t v = static_cast<int64_t>(out);
        if (!Int(key, 0, hi, v)) return false;
        out = static_cast<E>(v);
        return true;
    }
    // The caller's bounds must fit in 16 bits, since the cast after the check does not test them
    // again.
    bool Short(const char* key, int64_t lo, int64_t hi, int16_t& out) {
        int64_t v = out;
        if (!Int(key, lo, hi, v)) return false;
        out = static_cast<int16_t>(v);
        return true;
    }
    // Drive modes are accepted from 0 to 3 and kept in the record, though the drives built from it
    // do not use them.
    bool Mode(const char* key, int32_t& out) {
        int64_t v = out;
        if (!Int(key, 0, 3, v)) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    bool Vec(const char* key, Vector3& out) {
        const auto* v = Find(m, key);
        if (!v) return true;
        auto r = ReadVec3(*v);
        if (!r) return Fail(std::string("bad vector in ") + key);
        out = *r;
        return true;
    }
    bool Rot(const char* key, Quaternion& out) {
        const auto* v = Find(m, key);
        if (!v) return true;
        auto r = ReadQuat(*v);
        if (!r) return Fail(std::string("bad rotation in ") + key);
        out = *r;
        return true;
    }
    // A missing or nil map keeps the default limit. A map that is present must carry the right
    // type tag, but its own keys may be missing, and each then keeps its default. If Bounciness is
    // bad, Limit may already have been overwritten; Deserialize discards the whole record in that
    // case.
    bool Limit(SoftJointLimitSave& out) {
        const auto* v = Find(m, "LinearLimit");
        if (!v || v->type == msgpack::type::NIL) return true;
        if (!HasType(*v, kLimitType)) return Fail("not a SoftJointLimitSave in LinearLimit");
        return F32(*v, "Limit", out.Limit) && F32(*v, "Bounciness", out.Bounciness);
    }
    // Follows the same rules as Limit, with its own type tag and keys.
    bool Spring(SoftJointLimitSpringSave& out) {
        const auto* v = Find(m, "LinearLimitSpring");
        if (!v || v->type == msgpack::type::NIL) return true;
        if (!HasType(*v, kSpringType)) return Fail("not a SoftJointLimitSpringSave in LinearLimitSpring");
        return F32(*v, "Spring", out.Spring) && F32(*v, "Damper", out.Damper);
    }
};

std::string Vec(const Vector3& v) {
    return "(" + FloatText::General(v.x) + ", " + FloatText::General(v.y) + ", " + FloatText::General(v.z) + ")";
}
std::string Rot(const Quaternion& q) {
    return "(" + FloatText::General(q.x) + ", " + FloatText::General(q.y) + ", " + FloatText::General(q.z) + ", " +
           FloatText::General(q.w) + ")";
}
// A value outside the three cases gives empty text instead of failing, so the dump shows a blank
// there.
const char* MotionName(ConfigurableJointMotion m) {
    switch (m) {
        case ConfigurableJointMotion::Locked: return "Locked";
        case ConfigurableJointMotion::Limited: return "Limited";
        case ConfigurableJointMotion::Free: return "Free";
    }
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

// Builds the drive from three of the four stored numbers; the mode is left out because the drive
// set here has no place for it.
JointDrive JointData::GetAngularXDrive() const {
    return JointDrive{positionSpringAngularXDrive, positionDamperAngularXDrive, maximumForceAngularXDrive};
}
JointDrive JointData::GetAngularYZDrive() const {
    return JointDrive{positionSpringAngularYZDrive, positionDamperAngularYZDrive, maximumForceAngularYZDrive};
}
// Stores the mode as 0 so that the record has a definite value for a field the joint drive does
// not supply.
void JointData::SetAngularXDrive(const JointDrive& d) {
    maximumForceAngularXDrive = d.maximumForce;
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

// Copies what the joint alone can tell. Type, the block and face fields, the base GUIDs and
// SavedAnchor keep their defaults; FromRoot fills some of them afterwards.
JointData JointData::FromJoint(const ConfigurableJoint& joint) {
    JointData d;
    // The GUID is taken only if the connected body has a Root; otherwise the field keeps its
    // default, as it does for a joint with no connected body.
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

// Returns nothing if the root has no joint. Otherwise it returns a record even when the carrying
// block can't be found, so a caller can't take a result as proof that the block and face fields
// are filled. The groundRoot may be null.
std::optional<JointData> JointData::FromRoot(const ::Root& root, const ::Root* groundRoot) {
    const ConfigurableJoint* joint = root.GetComponent<ConfigurableJoint>();
    if (!joint) return std::nullopt;
    JointData d = FromJoint(*joint);
    // Being attached to a bearing decides the record's Type. Type and the attached GUID are set
    // before the search, so they survive each early return below.
    if (const ::MultiBlock* onBearing = root.MultiblockAttachedToBearing.get()) {
        d.Type = 0;
        d.MultiblockAttachedToBearingGuid = onBearing->GUID.ToString();
        const ::Root* carrying = groundRoot;
        // The bearings to search belong to the body at the other end of the joint. With no
        // connected body, groundRoot stands in. A connected body without a Root replaces it with
        // null, and the search is skipped.
        if (const Rigidbody* body = joint->connectedBody()) carrying = body->GetComponent<::Root>();
        if (!carrying) return d;
        // A block with several bearings turns up once per bearing in the list. Remembering it
        // avoids checking its six faces again.
        std::vector<const Block*> seen;
        for (const auto& ref : carrying->Bearings) {
            const Bearing* bearing = ref.get();
            const Block* block = bearing ? bearing->ParentBlock.get() : nullptr;
            if (!block || std::find(seen.begin(), seen.end(), block) != seen.end()) continue;
            seen.push_back(block);
            bool found = false;
            // Last matching face wins, in this order.
            for (const BlockSide side : {BlockSide::Back, BlockSide::Forward, BlockSide::Left, BlockSide::Right,
                                         BlockSide::Up, BlockSide::Bottom}) {
                // Faces are matched by joint identity, not by position. There is no break, so if
                // both Left and Up return this joint, Side ends as Up.
                if (block->GetJointBySide(side) == joint) {
                    d.Side = side;
                    found = true;
                }
            }
            // Only the first block with a matching face is recorded; the break below ends the
            // search there.
            if (!found) continue;
            if (const ::MultiBlock* item = block->MultiBlock.get()) d.MultiblockGuid = item->GUID.ToString();
            d.BlockIndex = static_cast<int16_t>(block->Index);
            break;
        }
        return d;
    }
    // Reached when the root has a joint but no bearing attachment. The joint settings are still
    // returned, with Type left at its default.
    Debug::Log("no mb attached to bearing and this is no suspension");
    return d;
}

// Overwrites the settings of a joint that already exists. The connected body is left alone, so the
// caller must set it from ConnectedRigidbodyRootGuid.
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
    // Starts from the joint's present limit, so that any field the record doesn't hold keeps its
    // value.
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

// Writes every key each time, defaults included. Key names and value types must match those
// Deserialize reads.
std::vector<uint8_t> JointData::Serialize(const JointData& d) {
    msgpack::sbuffer buffer;
    Packer p(buffer);
    // The map size is written before its entries and counts the type tag: 31 fields and the tag
    // make 32. Adding or removing a key without changing it corrupts the output, because a decoder
    // would take too few or too many pairs.
    p.pack_map(32);
    Key(p, "_type"); Str(p, kTypeName);
    Key(p, "ConnectedRigidbodyRootGuid"); Str(p, d.ConnectedRigidbodyRootGuid);
    Key(p, "ConnectedAnchor"); detail::WriteVec3(p, buffer, d.ConnectedAnchor);
    Key(p, "AngularXMotion"); PackMotion(p, d.AngularXMotion);
    Key(p, "AngularYMotion"); PackMotion(p, d.AngularYMotion);
    Key(p, "AngularZMotion"); PackMotion(p, d.AngularZMotion);
    Key(p, "Axis"); detail::WriteVec3(p, buffer, d.Axis);
    Key(p, "SecondaryAxis"); detail::WriteVec3(p, buffer, d.SecondaryAxis);
    Key(p, "TargetRotation"); detail::WriteQuat(p, buffer, d.TargetRotation);
    Key(p, "modeAngularXDrive"); p.pack_int32(d.modeAngularXDrive);
    // Floats are written to the buffer directly, between the packer's own writes. This works
    // because the packer holds nothing back, so each value lands right after its key.
    Key(p, "positionSpringAngularXDrive"); detail::WriteF32(buffer, d.positionSpringAngularXDrive);
    Key(p, "positionDamperAngularXDrive"); detail::WriteF32(buffer, d.positionDamperAngularXDrive);
    Key(p, "maximumForceAngularXDrive"); detail::WriteF32(buffer, d.maximumForceAngularXDrive);
    Key(p, "modeAngularYZDrive"); p.pack_int32(d.modeAngularYZDrive);
    Key(p, "positionSpringAngularYZDrive"); detail::WriteF32(buffer, d.positionSpringAngularYZDrive);
    Key(p, "positionDamperAngularYZDrive"); detail::WriteF32(buffer, d.positionDamperAngularYZDrive);
    Key(p, "maximumForceAngularYZDrive"); detail::WriteF32(buffer, d.maximumForceAngularYZDrive);
    Key(p, "LinearLimit");
    // Three pairs again include the tag. A nested map counts as a single value in the outer 32.
    p.pack_map(3);
    Key(p, "_type"); Str(p, kLimitType);
    Key(p, "Limit"); detail::WriteF32(buffer, d.LinearLimit.Limit);
    Key(p, "Bounciness"); detail::WriteF32(buffer, d.LinearLimit.Bounciness);
    Key(p, "LinearLimitSpring");
    p.pack_map(3);
    Key(p, "_type"); Str(p, kSpringType);
    Key(p, "Spring"); detail::WriteF32(buffer, d.LinearLimitSpring.Spring);
    Key(p, "Damper"); detail::WriteF32(buffer, d.LinearLimitSpring.Damper);
    Key(p, "XMotion"); PackMotion(p, d.XMotion);
    Key(p, "YMotion"); PackMotion(p, d.YMotion);
    Key(p, "ZMotion"); PackMotion(p, d.ZMotion);
    Key(p, "ProjectionMode"); p.pack_int32(static_cast<int32_t>(d.ProjectionMode));
    Key(p, "Type"); p.pack_int16(d.Type);
    Key(p, "MultiblockGuid"); Str(p, d.MultiblockGuid);
    Key(p, "BlockIndex"); p.pack_int16(d.BlockIndex);
    Key(p, "Side"); p.pack_int32(static_cast<int32_t>(d.Side));
    Key(p, "Anchor"); detail::WriteVec3(p, buffer, d.Anchor);
    Key(p, "MultiblockAttachedToBearingGuid"); Str(p, d.MultiblockAttachedToBearingGuid);
    Key(p, "SecondBaseMultiblockGuid"); Str(p, d.SecondBaseMultiblockGuid);
    Key(p, "FirstBaseMultiblockGuid"); Str(p, d.FirstBaseMultiblockGuid);
    Key(p, "SavedAnchor"); detail::WriteVec3(p, buffer, d.SavedAnchor);
    const auto* data = reinterpret_cast<const uint8_t*>(buffer.data());
    return std::vector<uint8_t>(data, data + buffer.size());
}

// Returns a complete record or nothing. On failure the reason goes to error if the caller passed
// one; on success error is left untouched.
std::optional<JointData> JointData::Deserialize(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<JointData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    msgpack::object_handle handle;
    try {
        // The limits cap array and map sizes at 64 and nesting at 8, which leaves room for the
        // 32-entry outer map and its two nested maps. Exceeding one throws, as do truncated or
        // empty bytes, and the catch turns that into an ordinary failure.
        handle = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), nullptr, nullptr,
                                 msgpack::unpack_limit(64, 64, kMaxText, kMaxText, 64, 8));
    } catch (const std::exception& e) {
        return fail(std::string("not MessagePack: ") + e.what());
    }
    const msgpack::object& m = handle.get();
    if (!HasType(m, kTypeName)) return fail("not a JointData record");
    JointData d;
    Reader r{m, {}};
    // The chain stops at the first field that fails, so the error names that field. Each reader
    // gets the member's default in and leaves it there if the key is missing. A new field needs a
    // line here, one in Serialize and a larger map count.
    const bool ok =
        r.Str("ConnectedRigidbodyRootGuid", d.ConnectedRigidbodyRootGuid) && r.Vec("ConnectedAnchor", d.ConnectedAnchor) &&
        r.Enum("AngularXMotion", 2, d.AngularXMotion) && r.Enum("AngularYMotion", 2, d.AngularYMotion) &&
        r.Enum("AngularZMotion", 2, d.AngularZMotion) && r.Vec("Axis", d.Axis) && r.Vec("SecondaryAxis", d.SecondaryAxis) &&
        r.Rot("TargetRotation", d.TargetRotation) && r.Mode("modeAngularXDrive", d.modeAngularXDrive) &&
        r.F32("positionSpringAngularXDrive", d.positionSpringAngularXDrive) &&
        r.F32("positionDamperAngularXDrive", d.positionDamperAngularXDrive) &&
        r.F32("maximumForceAngularXDrive", d.maximumForceAngularXDrive) &&
        r.Mode("modeAngularYZDrive", d.modeAngularYZDrive) &&
        r.F32("positionSpringAngularYZDrive", d.positionSpringAngularYZDrive) &&
        r.F32("positionDamperAngularYZDrive", d.positionDamperAngularYZDrive) &&
        r.F32("maximumForceAngularYZDrive", d.maximumForceAngularYZDrive) && r.Limit(d.LinearLimit) &&
        r.Spring(d.LinearLimitSpring) && r.Enum("XMotion", 2, d.XMotion) && r.Enum("YMotion", 2, d.YMotion) &&
        r.Enum("ZMotion", 2, d.ZMotion) && r.Enum("ProjectionMode", 2, d.ProjectionMode) &&
        r.Short("Type", -1, 1, d.Type) && r.Str("MultiblockGuid", d.MultiblockGuid) &&
        r.Short("BlockIndex", INT16_MIN, INT16_MAX, d.BlockIndex) && r.Enum("Side", 5, d.Side) &&
        r.Vec("Anchor", d.Anchor) && r.Str("MultiblockAttachedToBearingGuid", d.MultiblockAttachedToBearingGuid) &&
        r.Str("SecondBaseMultiblockGuid", d.SecondBaseMultiblockGuid) &&
        r.Str("FirstBaseMultiblockGuid", d.FirstBaseMultiblockGuid) && r.Vec("SavedAnchor", d.SavedAnchor);
    if (!ok) return fail(r.error);
    return d;
}

// Meant for reading, not for parsing: the drives are placeholder text, and FirstBaseMultiblockGuid
// and SavedAnchor are not printed.
std::string JointData::ToString() const {
    std::string t = "joint:\n";
    t += "ConnectedRigidbodyRootGuid " + ConnectedRigidbodyRootGuid + "\n";
    t += "ConnectedAnchor " + Vec(ConnectedAnchor) + "\n";
    t += std::string("AngularXMotion ") + MotionName(AngularXMotion) + "\n";
    t += std::string("AngularYMotion ") + MotionName(AngularYMotion) + "\n";
    t += std::string("AngularZMotion ") + MotionName(AngularZMotion) + "\n";
    t += "Axis" + Vec(Axis) + "\n";
    t += "SecondaryAxis " + Vec(SecondaryAxis) + "\n";
    t += "TargetRotation " + Rot(TargetRotation) + "\n";
    t += "AngularXDrive im lazy\n";
    t += "AngularYZDrive im lazy\n";
    // The order is bounciness, then limit, the reverse of the record: Limit 5 with Bounciness 0
    // prints as 0:5. The spring line likewise puts the damper first.
    t += "LinearLimit " + FloatText::General(LinearLimit.Bounciness) + ":" + FloatText::General(LinearLimit.Limit) + "\n";
    t += "LinearLimitSpring " + FloatText::General(LinearLimitSpring.Damper) + ":" +
         FloatText::General(LinearLimitSpring.Spring) + "\n";
    t += std::string("XMotion ") + MotionName(XMotion) + "\n";
    t += std::string("YMotion ") + MotionName(YMotion) + "\n";
    t += std::string("ZMotion ") + MotionName(ZMotion) + "\n";
    t += std::string("ProjectionMode ") + ProjectionName(ProjectionMode) + "\n";
    t += "Type " + std::to_string(Type) + "\n";
    t += "MultiblockGuid " + MultiblockGuid + "\n";
    t += "BlockIndex " + std::to_string(BlockIndex) + "\n";
    t += "Side " + std::string(BlockSideName(Side)) + "\n";
    t += "Anchor " + Vec(Anchor) + "\n";
    t += "MultiblockAttachedToBearingGuid " + MultiblockAttachedToBearingGuid + "\n";
    t += "SecondBaseMultiblockGuid " + SecondBaseMultiblockGuid + "\n";
    return t;
}
