/*
 * Mounts a bearing on a block and checks two results: the bookkeeping SetBearing keeps in the
 * block and its Root, and the record GetJointData builds for a Root that hangs on a joint. The
 * fixture puts one item into a carrying Root and mounts the bearing, so tests start from a
 * finished mount. The joint tests steer GetJointData through the joint's connected body and the
 * ground Root in SaveManager, which is shared state and is cleared after each test.
 */
#include "ModelFixture.h"

#include "app/DependencyInjector.h"
#include "core/bearings/Bearing.h"
#include "core/bearings/JointData.h"
#include "engine/physics/ConfigurableJoint.h"
#include "saves/SaveManager.h"

namespace {

// A carrying Root with one item whose single Block (index 2) has a bearing on its right face.
class BearingMount : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        DependencyInjector::InstallHooks();  // the joint data reads the ground Root through the hooks
        carrier = MakeRoot(true, "Carrier");
        item = MakeItem(carrier, {0, 0, 0});
        ASSERT_TRUE(carrier->Put(*item, false));
        block = item->Blocks[0].get();
        block->Root = carrier;
        block->MultiBlock = item;
        block->Index = 2;
        bearingObject = GameObject::Create("Bearing");
        bearing = bearingObject->AddComponent<Bearing>();
        // The position is set before SetBearing because the face follows from where the bearing
        // sits: 0.3 along the block's own X gives the right face.
        bearingObject->transform()->SetPosition(block->transform()->TransformPoint({0.3f, 0, 0}));
        block->SetBearing(bearingObject);
    }
    void TearDown() override {
        // SaveManager is a singleton that outlives the test, so a ground Root left here would
        // carry over into the next one.
        SaveManager::Instance().GroundRoot = nullptr;
        ModelFixture::TearDown();
    }

    Root* carrier = nullptr;
    MultiBlock* item = nullptr;
    Block* block = nullptr;
    GameObject* bearingObject = nullptr;
    Bearing* bearing = nullptr;
};

// Counts entries by address, each match adding 1, so 2 would reveal a duplicate and 0 a removed
// entry.
int Listed(const Root& root, const Bearing* b) {
    int n = 0;
    for (const auto& ref : root.Bearings) n += ref.get() == b;
    return n;
}

}  // namespace

TEST_F(BearingMount, MountingAgainKeepsOneEntryAndOneFace) {
    ASSERT_EQ(block->GetBearingBySide(BlockSide::Right), bearingObject);
    block->SetBearing(bearingObject);
    EXPECT_EQ(Listed(*carrier, bearing), 1) << "a repeated call lists the bearing once";
    EXPECT_EQ(block->GetBearingBySide(BlockSide::Right), bearingObject);

    // Moved to the top face: the right face no longer holds it.
    bearingObject->transform()->SetLocalPosition({0, 0.3f, 0});
    block->SetBearing(bearingObject);
    EXPECT_EQ(Listed(*carrier, bearing), 1);
    EXPECT_EQ(block->GetBearingBySide(BlockSide::Up), bearingObject);
    EXPECT_EQ(block->GetBearingBySide(BlockSide::Right), nullptr) << "no stale face slot";
    EXPECT_EQ(bearing->Side, BlockSide::Up);
    EXPECT_EQ(block->GetListOfBearings().size(), 1u);

    // Destroying the block then leaves no entry behind.
    DestroyImmediate(block);
    // Listed compares addresses without reading through the pointer, so it doesn't matter here
    // whether the bearing went with its block.
    EXPECT_EQ(Listed(*carrier, bearing), 0);
}

TEST_F(BearingMount, JointDataNamesTheCarryingBlockFaceAndGround) {
    Root* hanging = MakeRoot(true, "Hanging");
    MultiBlock* onBearing = MakeItem(hanging, {0, 0, 0});
    hanging->MultiblockAttachedToBearing = onBearing;
    auto* joint = hanging->gameObject()->AddComponent<ConfigurableJoint>();
    joint->SetAnchor({0.1f, 0.2f, 0.3f});
    joint->SetAngularXMotion(ConfigurableJointMotion::Free);
    // This entry links the joint to block 2 and its right face; the loose joint of the next test
    // lacks it and gets -1 as the index.
    block->SetJointBySide(BlockSide::Right, joint);

    struct Case {
        bool connected;
        bool groundIsCarrier;
        const char* why;
    };
    const Case cases[] = {
        {true, false, "the connected body's Root carries the bearing"},
        {false, true, "no connected body: the world's ground Root carries it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        joint->SetConnectedBody(c.connected ? carrier->GetComponent<Rigidbody>() : nullptr);
        // With the body connected the ground Root is null, and the other way round, so each case
        // can reach the carrier by one route.
        SaveManager::Instance().GroundRoot = c.groundIsCarrier ? carrier : nullptr;
        const auto d = hanging->GetJointData();
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->ConnectedRigidbodyRootGuid, c.connected ? carrier->GUID.ToString() : "");
        EXPECT_EQ(d->Type, 0);
        EXPECT_EQ(d->MultiblockGuid, item->GUID.ToString());
        EXPECT_EQ(d->BlockIndex, 2);
        EXPECT_EQ(d->Side, BlockSide::Right);
        EXPECT_EQ(d->MultiblockAttachedToBearingGuid, onBearing->GUID.ToString());
        EXPECT_EQ(d->Anchor, Vector3(0.1f, 0.2f, 0.3f));
        EXPECT_EQ(d->AngularXMotion, ConfigurableJointMotion::Free);
    }
}

TEST_F(BearingMount, JointDataOfALooseJointIsTheNeitherCase) {
    // The ground Root gives the search somewhere to look; it finds nothing because no block of the
    // carrier holds this joint.
    SaveManager::Instance().GroundRoot = carrier;
    Root* lone = MakeRoot(true, "Lone");
    EXPECT_FALSE(lone->GetJointData().has_value()) << "no joint, no record";
    lone->gameObject()->AddComponent<ConfigurableJoint>();
    const auto d = lone->GetJointData();
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->ConnectedRigidbodyRootGuid, "");
    EXPECT_EQ(d->Type, -1);
    EXPECT_EQ(d->BlockIndex, -1);
    EXPECT_EQ(static_cast<int>(d->Side), 4);
    EXPECT_EQ(d->MultiblockGuid, "");
}
