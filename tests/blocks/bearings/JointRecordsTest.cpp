/*
 * Checks the two records that a joint's settings are stored in. JointRecords copies a live joint
 * into a JointSave and applies it to another joint, with a separate path for records whose NewInfo
 * is false. JointData is built from a joint or from the Root carrying it, then goes to MessagePack
 * bytes and back, or to log text. The tests fill a joint with values unlike its defaults, so that
 * a field that gets lost on the way shows up, and a Python reader checks the byte layout
 * independently of the C++ decoder.
 */
#include "../PythonCheck.h"
#include "../SignalScene.h"

#include "blocks/bearings/JointRecords.h"
#include "core/Block.h"
#include "core/MsgPackForms.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/JointData.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace {

class Joints : public SignalScene {
protected:
    // The Rigidbody goes on the same object as the Root, since the tests connect joints to it and
    // expect the record to name the Root by its GUID.
    Root* MakeRoot(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Rigidbody>();
        return go->AddComponent<Root>();
    }
    // A joint with every field away from its default.
    static void Fill(ConfigurableJoint& j) {
        j.SetAnchor({0.1f, 0.2f, 0.3f});
        // Turned off before the connected anchor is set, so that the explicit value below is the
        // one the records carry.
        j.SetAutoConfigureConnectedAnchor(false);
        j.SetConnectedAnchor({1, 2, 3});
        j.SetAxis({0, 0, 1});
        j.SetSecondaryAxis({1, 0, 0});
        j.SetTargetRotation(Quaternion::AngleAxis(20, Vector3::up));
        // The three angular motions all differ, as do the three linear ones below, so two swapped
        // axes would fail a comparison.
        j.SetAngularXMotion(ConfigurableJointMotion::Free);
        j.SetAngularYMotion(ConfigurableJointMotion::Locked);
        j.SetAngularZMotion(ConfigurableJointMotion::Limited);
        // The order is position spring, position damper, maximum force; the Python check finds the
        // 200000 under positionSpringAngularXDrive.
        j.SetAngularXDrive({200000, 50000, 50000});
        j.SetAngularYZDrive({0, 5000, 5000});
        // The limit comes first and the bounciness second, and in the spring below the stiffness
        // precedes the damper.
        j.SetLinearLimit({0.25f, 0.5f, 0});
        j.SetLinearLimitSpring({100, 7});
        j.SetXMotion(ConfigurableJointMotion::Free);
        j.SetYMotion(ConfigurableJointMotion::Limited);
        j.SetZMotion(ConfigurableJointMotion::Locked);
        j.SetProjectionMode(JointProjectionMode::PositionOnly);
    }
};

TEST_F(Joints, JointSaveRoundTripsAndTheLegacyFormGetsTheOldMotions) {
    Root* carrier = MakeRoot("Carrier");
    Root* hanging = MakeRoot("Hanging");
    auto* source = hanging->gameObject()->AddComponent<ConfigurableJoint>();
    source->SetConnectedBody(carrier->GetComponent<Rigidbody>());
    Fill(*source);
    // Set to true so that the test can tell recording from applying: the record must carry the
    // flag, yet a restored joint must still have collision off.
    source->SetEnableCollision(true);
    const JointSave save = JointRecords::ToSave(*source);
    EXPECT_TRUE(save.NewInfo);
    EXPECT_EQ(save.ConnectedBodyGUID, carrier->GUID.ToString());
    EXPECT_TRUE(save.EnalbleCollision) << "written";

    struct Case {
        bool newInfo;
        const char* why;
    };
    // Both cases use the same filled record and differ only in NewInfo. The legacy case therefore
    // still holds linear motions, limits and a projection mode, which Apply has to ignore.
    for (const Case c : {Case{true, "current records"}, Case{false, "records from before NewInfo"}}) {
        SCOPED_TRACE(c.why);
        JointSave s = save;
        s.NewInfo = c.newInfo;
        // A fresh joint for each case, so a field that Apply skips still shows its default instead
        // of a value from the previous round.
        Root* other = MakeRoot("Restored");
        auto* j = other->gameObject()->AddComponent<ConfigurableJoint>();
        JointRecords::Apply(s, *j, carrier->GetComponent<Rigidbody>());
        EXPECT_EQ(j->connectedBody(), carrier->GetComponent<Rigidbody>());
        EXPECT_EQ(j->anchor(), source->anchor());
        EXPECT_EQ(j->axis(), source->axis());
        EXPECT_EQ(j->secondaryAxis(), source->secondaryAxis());
        EXPECT_EQ(j->connectedAnchor(), source->connectedAnchor());
        EXPECT_EQ(j->targetRotation(), source->targetRotation());
        EXPECT_EQ(j->angularXMotion(), source->angularXMotion());
        EXPECT_EQ(j->angularZMotion(), source->angularZMotion());
        EXPECT_EQ(j->angularXDrive(), source->angularXDrive());
        EXPECT_EQ(j->angularYZDrive(), source->angularYZDrive());
        EXPECT_FALSE(j->enableCollision()) << "never applied: joined bodies never collide";
        if (c.newInfo) {
            EXPECT_EQ(j->xMotion(), ConfigurableJointMotion::Free);
            EXPECT_EQ(j->yMotion(), ConfigurableJointMotion::Limited);
            EXPECT_EQ(j->linearLimit().limit, 0.25f);
            EXPECT_EQ(j->linearLimitSpring().spring, 100.0f);
            EXPECT_EQ(j->projectionMode(), JointProjectionMode::PositionOnly);
            EXPECT_EQ(JointRecords::ToSave(*j).XMotion, save.XMotion) << "and back to the same record";
        } else {
            // The record says Free for X and Limited for Y, so Limited and Locked here can only
            // come from the fixed legacy motions.
            EXPECT_EQ(j->xMotion(), ConfigurableJointMotion::Limited) << "whatever the record says";
            EXPECT_EQ(j->yMotion(), ConfigurableJointMotion::Locked);
            EXPECT_EQ(j->zMotion(), ConfigurableJointMotion::Locked);
            EXPECT_EQ(j->linearLimit(), SoftJointLimit{}) << "defaults kept";
            EXPECT_EQ(j->linearLimitSpring(), SoftJointLimitSpring{});
            EXPECT_EQ(j->projectionMode(), JointProjectionMode::None);
        }
    }
    // The field is optional, so a joint attached to nothing gives no value at all, not an empty
    // string. JointData below differs: it uses an empty string for the same state.
    auto* loose = MakeRoot("Loose")->gameObject()->AddComponent<ConfigurableJoint>();
    EXPECT_FALSE(JointRecords::ToSave(*loose).ConnectedBodyGUID.has_value()) << "null without a connected body";
}

// With neither a connected body nor a ground Root passed in, there is no carrier to search.
// FromRoot still returns a record, with -1 and empty strings marking what was not found.
TEST_F(Joints, JointDataWithoutAConnectedBodyIsTheNeitherCase) {
    Root* lone = MakeRoot("Lone");
    lone->gameObject()->AddComponent<ConfigurableJoint>();
    const auto d = JointData::FromRoot(*lone, nullptr);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->ConnectedRigidbodyRootGuid, "");
    EXPECT_EQ(d->Type, -1);
    EXPECT_EQ(d->BlockIndex, -1);
    EXPECT_EQ(d->Side, BlockSide::Back);
    EXPECT_EQ(d->MultiblockGuid, "");
    // A Root without a joint yields no record at all, which callers must tell apart from a record
    // of Type -1.
    EXPECT_FALSE(JointData::FromRoot(*MakeRoot("NoJoint"), nullptr).has_value());
}

TEST_F(Joints, JointDataOfARootOnABearingNamesTheCarryingBlockAndFace) {
    Root* carrier = MakeRoot("Carrier");
    auto* itemObject = GameObject::Create("Item", carrier->transform());
    auto* item = itemObject->AddComponent<MultiBlock>();
    auto* block = GameObject::Create("Cell", itemObject->transform())->AddComponent<Block>();
    block->Root = carrier;
    block->MultiBlock = item;
    // Any index other than the default -1 and the first place 0 would do; it has to come back
    // unchanged as BlockIndex.
    block->Index = 2;
    auto [bearing, point] = MakeBearing();
    // The block is at the origin, so 0.3 along X makes Right the nearest face. The joint below
    // must be put on that same face.
    bearing->transform()->SetPosition({0.3f, 0, 0});
    block->SetBearing(bearing->gameObject());
    ASSERT_EQ(bearing->Side, BlockSide::Right);

    Root* hanging = MakeRoot("Hanging");
    auto* onBearing = GameObject::Create("OnBearing", hanging->transform())->AddComponent<MultiBlock>();
    // This names the item on the hanging side, whereas MultiblockGuid names the one on the
    // carrying side. Two different items keep the test from passing if they are mixed up.
    hanging->MultiblockAttachedToBearing = onBearing;
    auto* joint = hanging->gameObject()->AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(carrier->GetComponent<Rigidbody>());
    // The connected body leads only to the carrier Root; this slot is what ties the joint to one
    // block and one face of it.
    block->SetJointBySide(BlockSide::Right, joint);

    const auto d = JointData::FromRoot(*hanging, nullptr);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Type, 0);
    EXPECT_EQ(d->ConnectedRigidbodyRootGuid, carrier->GUID.ToString());
    EXPECT_EQ(d->MultiblockGuid, item->GUID.ToString());
    EXPECT_EQ(d->BlockIndex, 2);
    EXPECT_EQ(d->Side, BlockSide::Right);
    EXPECT_EQ(d->MultiblockAttachedToBearingGuid, onBearing->GUID.ToString());

    // Without a connected body the ground Root is the carrier.
    joint->SetConnectedBody(nullptr);
    // The carrier is now passed in as the ground Root, and the same block has to be found through
    // it.
    EXPECT_EQ(JointData::FromRoot(*hanging, carrier)->MultiblockGuid, item->GUID.ToString());
}

TEST_F(Joints, JointDataBytesDecodeToTheSameRecordHereAndInPython) {
    Root* carrier = MakeRoot("Carrier");
    Root* hanging = MakeRoot("Hanging");
    auto* joint = hanging->gameObject()->AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(carrier->GetComponent<Rigidbody>());
    Fill(*joint);
    // FromJoint takes the settings from the joint alone, so the fields that describe the
    // surrounding items are filled in by hand below.
    JointData d = JointData::FromJoint(*joint);
    d.Type = 1;
    d.SecondBaseMultiblockGuid = "second";
    d.FirstBaseMultiblockGuid = "first";
    d.SavedAnchor = {4, 5, 6};
    const auto bytes = JointData::Serialize(d);
    const auto back = JointData::Deserialize(bytes);
    ASSERT_TRUE(back.has_value());
    // Comparing the bytes of a second serialization covers every serialized field at once, without
    // listing them here.
    EXPECT_EQ(JointData::Serialize(*back), bytes) << "every field survives";
    EXPECT_EQ(back->modeAngularXDrive, 0);
    EXPECT_EQ(back->GetAngularXDrive(), joint->angularXDrive());
    EXPECT_EQ(back->GetAngularYZDrive(), joint->angularYZDrive());
    EXPECT_EQ(back->ConnectedRigidbodyRootGuid, carrier->GUID.ToString());

    // A failed assert makes the interpreter exit with a non-zero code, hence the comparison with
    // 0. Key order is part of the format, so the key lists are compared in sequence. The last
    // assert packs the decoded map again: the bytes match only if floats are stored in 32 bits and
    // integers in their shortest form.
    EXPECT_EQ(RunPythonOnBytes(bytes, R"(
m = msgpack.unpackb(data, raw=False)
want = ['_type', 'ConnectedRigidbodyRootGuid', 'ConnectedAnchor', 'AngularXMotion', 'AngularYMotion',
        'AngularZMotion', 'Axis', 'SecondaryAxis', 'TargetRotation', 'modeAngularXDrive',
        'positionSpringAngularXDrive', 'positionDamperAngularXDrive', 'maximumForceAngularXDrive',
        'modeAngularYZDrive', 'positionSpringAngularYZDrive', 'positionDamperAngularYZDrive',
        'maximumForceAngularYZDrive', 'LinearLimit', 'LinearLimitSpring', 'XMotion', 'YMotion', 'ZMotion',
        'ProjectionMode', 'Type', 'MultiblockGuid', 'BlockIndex', 'Side', 'Anchor',
        'MultiblockAttachedToBearingGuid', 'SecondBaseMultiblockGuid', 'FirstBaseMultiblockGuid', 'SavedAnchor']
assert list(m.keys()) == want, list(m.keys())
assert m['_type'] == 'JointData, BrickmorSandbox', m['_type']
assert list(m['ConnectedAnchor'].keys()) == ['x', 'y', 'z']
assert list(m['TargetRotation'].keys()) == ['x', 'y', 'z', 'w']
assert list(m['LinearLimit'].keys()) == ['_type', 'Limit', 'Bounciness'] and m['LinearLimit']['_type'] == 'SoftJointLimitSave, BrickmorSandbox'
assert list(m['LinearLimitSpring'].keys()) == ['_type', 'Spring', 'Damper']
assert m['LinearLimitSpring']['_type'] == 'SoftJointLimitSpringSave, BrickmorSandbox', m['LinearLimitSpring']
assert m['LinearLimit']['Limit'] == 0.25 and m['LinearLimitSpring']['Damper'] == 7.0
assert isinstance(m['AngularXMotion'], int) and m['AngularXMotion'] == 2
assert isinstance(m['positionSpringAngularXDrive'], float) and m['positionSpringAngularXDrive'] == 200000.0, m
assert m['Type'] == 1 and m['Side'] == 4 and m['BlockIndex'] == -1 and m['FirstBaseMultiblockGuid'] == 'first'
assert msgpack.packb(m, use_single_float=True) == data, 'every float is a float32'
)"), 0);
}

TEST_F(Joints, JointDataDecodingRejectsForeignTypesAndOutOfRangeValues) {
    // Builds a record of three entries: the type text, an unknown key and the field under test.
    // The unknown key comes before the field, so the decoder must step over its value to reach the
    // field. The count given to pack_map has to equal the number of pairs packed after it.
    auto withField = [](const char* key, auto value, const char* type = JointData::kTypeName) {
        msgpack::sbuffer b;
        msgpack::packer<msgpack::sbuffer> p(b);
        p.pack_map(3);
        p.pack(std::string("_type"));
        p.pack(std::string(type));
        p.pack(std::string("Unknown"));
        p.pack(1);
        p.pack(std::string(key));
        p.pack(value);
        // Copied into a vector because the buffer releases its memory when the lambda returns.
        return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(b.data()),
                                    reinterpret_cast<const uint8_t*>(b.data()) + b.size());
    };
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        const char* why;
    };
    // Each rejected case changes one thing from an accepted record: either the type text, with
    // Side kept at a valid 2, or one value, with the type text kept valid. One bad value rejects
    // the whole record; it is not clamped or replaced by a default. For instance, 70000 exceeds
    // 65535, so it cannot fit any 16-bit index.
    const Case cases[] = {
        {withField("Side", 2), true, "unknown keys are ignored"},
        {withField("Side", 2, "MultiblockData"), false, "another record's type text"},
        {withField("Side", 2, "JointData, BrickmorSandbox"), true, "type and module, as we write it"},
        {withField("Side", 2, "JointData, OtherModule"), false, "a module that is not ours does not resolve"},
        {withField("Side", 2, "JointData,BrickmorSandbox"), false, "the blank after the comma belongs to the form"},
        {withField("Side", 2, "JointDataX, BrickmorSandbox"), false, "a longer type name"},
        {withField("Side", 6), false, "no such face"},
        {withField("XMotion", 3), false, "no such motion"},
        {withField("ProjectionMode", -1), false, "no such projection"},
        {withField("Type", 2), false, "no such case"},
        {withField("BlockIndex", 70000), false, "past a 16-bit index"},
        {withField("modeAngularXDrive", 4), false, "no such drive mode"},
        {withField("Anchor", 3), false, "a vector that is a number"},
        {withField("positionSpringAngularXDrive", std::nan("")), false, "not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(JointData::Deserialize(c.bytes).has_value(), c.ok);
    }
    const auto d = JointData::Deserialize(withField("Side", 2));
    EXPECT_EQ(d->Side, BlockSide::Left);
    EXPECT_EQ(d->Type, -1) << "a missing field keeps its default";
}

TEST_F(Joints, JointDataLogTextFollowsTheFieldOrder) {
    JointData d;
    // Limit and bounciness differ, as do spring and damper, because the text prints each pair in
    // reverse: {2, 0.5} becomes 0.5:2 and {30, 4} becomes 4:30.
    d.LinearLimit = {2, 0.5f};
    d.LinearLimitSpring = {30, 4};
    const std::string t = d.ToString();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; an empty GUID leaves just the blank after its label.
    EXPECT_EQ(t.rfind("joint:\nConnectedRigidbodyRootGuid \nConnectedAnchor (0, 0, 0)\n", 0), 0u) << t;
    EXPECT_NE(t.find("\nAxis(0, 0, 0)\n"), std::string::npos);
    // The drives are printed as a fixed phrase instead of their numbers, and the labels, blanks
    // and line order are matched literally.
    EXPECT_NE(t.find("AngularXDrive im lazy\nAngularYZDrive im lazy\nLinearLimit 0.5:2\nLinearLimitSpring 4:30\n"),
              std::string::npos);
    // These two fields are part of the serialized record but must stay out of the log text.
    EXPECT_EQ(t.find("FirstBaseMultiblockGuid"), std::string::npos);
    EXPECT_EQ(t.find("SavedAnchor"), std::string::npos);
    EXPECT_EQ(t.back(), '\n');
}

}  // namespace
