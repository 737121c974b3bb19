/*
 * Runs the coroutines that turn a Root and its items into a RootSave, and checks both the record
 * and the way the work is spread over frames. MakeRoot and Place build the scene, then Serialize
 * starts the routine on a host object and steps the engine until the completion callback delivers
 * the record. Meanwhile the fixture collects the SaveProgress events. The count of saved Roots
 * lives in the SaveManager singleton, so it is set back before each test.
 */
#include <gtest/gtest.h>

// Rigidbody and ConfigurableJoint hold Bullet objects inline: code that creates them needs the types.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "blocks/switches/PushButton.h"
#include "core/Block.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "saves/RootSerializer.h"
#include "saves/SaveManager.h"
#include "saves/SaveProgressEventArgs.h"

namespace {

// Adds nothing to Behaviour; the tests just need a component on which to start coroutines.
class Host final : public Behaviour {};

class RootSerializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        SaveManager::Instance().RootsSaved = 0;
        progressSub_ = EventBus::AddListener("SaveProgress", [this](const EventArgs& e) {
            if (auto* p = e.As<SaveProgressEventArgs>()) progress_.push_back({p->RootIndex, p->Progress});
        });
        host_ = GameObject::Create("host")->AddComponent<Host>();
        Time::SetTimeScale(0.0f);  // as during a level save: nothing moves between the frames
    }
    // Time scale and stderr output are global settings, so they are put back for the tests that
    // follow.
    void TearDown() override {
        progressSub_.Reset();
        Time::SetTimeScale(1.0f);
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }

    Root* MakeRoot(bool body) {
        GameObject* object = GameObject::Create("Root");
        if (body) object->AddComponent<Rigidbody>();
        return object->AddComponent<Root>();
    }

    // An item of `type` at `at` filling the cells at the given offsets, with `renderers` painted parts.
    MultiBlock* Place(Root& root, ItemType type, Point at, std::vector<Point> cells = {{0, 0, 0}}, int renderers = 0) {
        GameObject* object = GameObject::Create("Item", root.transform());
        object->transform()->SetLocalPosition(Root::LocalPositionFromPoint(at));
        auto* item = object->AddComponent<MultiBlock>();
        item->ItemType = type;
        for (const Point& c : cells) {
            GameObject* cell = GameObject::Create("Cell", object->transform());
            // Cells lie half a unit apart, so the offset {3, 0, 0} becomes 1.5 along x from the
            // item.
            cell->transform()->SetLocalPosition({c.X * 0.5f, c.Y * 0.5f, c.Z * 0.5f});
            item->Blocks.emplace_back(cell->AddComponent<Block>());
        }
        for (int i = 0; i < renderers; ++i) {
            auto* r = GameObject::Create("Part", object->transform())->AddComponent<MeshRenderer>();
            // Each renderer gets a material of its own, so the colours stay distinct. Red is 0.1
            // times the renderer's number counted from one, which lets a test tell from a saved
            // colour which renderer it came from.
            auto m = std::make_shared<Material>("Paintable");
            m->SetColor("_SecondaryColor", Color(0.1f * static_cast<float>(i + 1), 0, 0, 1));
            r->SetSharedMaterial(m);
            item->PaintableRenderers.emplace_back(r);
        }
        // The component was added before its cells and renderers existed. Switching it off and on
        // here enables it again with both lists filled.
        item->SetEnabled(false);
        item->SetEnabled(true);
        item->SetRoot(&root);
        EXPECT_TRUE(root.Put(*item, false));
        return item;
    }

    // Runs the routine to its end; returns the record and the frames it spread over.
    RootSave Serialize(Root& root, bool dynamic, int* frames = nullptr) {
        bool done = false;
        RootSave out;
        // The callback writes to locals by reference, so the loop below has to keep this function
        // alive until the routine has called it.
        auto completion = [&](RootSave r) {
            out = std::move(r);
            done = true;
        };
        host_->StartCoroutine(dynamic ? SaveManager::SerializeDynamicRoot(root, completion)
                                      : SaveManager::SerializeRoot(root, completion));
        int n = 0;
        // The bound of 500 frames turns a routine that never completes into a failed check instead
        // of a hang. In a normal run n is the number of steps up to and including the one that
        // delivered the record.
        while (!done && n < 500) {
            Engine::Step(0.02f);
            ++n;
        }
        EXPECT_TRUE(done);
        if (frames) *frames = n;
        return out;
    }

    struct Progress {
        int32_t root;
        float value;
    };
    std::vector<Progress> progress_;
    Subscription progressSub_;
    Host* host_ = nullptr;
};

TEST_F(RootSerializerTest, BreaksEveryTenCellsAndItemsAndCountsTheRoot) {
    Root* root = MakeRoot(false);
    std::vector<Point> ten;
    for (int x = 0; x < 10; ++x) ten.push_back({x, 0, 0});
    Place(*root, ItemType::WoodBlock, {0, 0, 0}, ten);
    Place(*root, ItemType::StoneBlock, {0, 1, 0}, ten);
    Place(*root, ItemType::MetalBlock, {0, 2, 0}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    // Starting from 4 instead of 0 shows that the reported Root index comes from this counter.
    SaveManager::Instance().RootsSaved = 4;
    int frames = 0;
    const RootSave save = Serialize(*root, false, &frames);

    // 25 cells: breaks before cells 9 and 19; 3 items: none in the item phase; then 1, and 0 for the next Root.
    ASSERT_EQ(progress_.size(), 4u);
    // The cell phase fills the first half of the bar: 9 of 25 cells give 0.36 / 2 = 0.18, and 19
    // of 25 give 0.76 / 2 = 0.38.
    EXPECT_FLOAT_EQ(progress_[0].value, 0.18f);
    EXPECT_FLOAT_EQ(progress_[1].value, 0.38f);
    EXPECT_FLOAT_EQ(progress_[2].value, 1.0f);
    EXPECT_EQ(progress_[2].root, 4);
    EXPECT_FLOAT_EQ(progress_[3].value, 0.0f);
    EXPECT_EQ(progress_[3].root, 5);
    EXPECT_EQ(SaveManager::Instance().RootsSaved, 5);
    EXPECT_EQ(frames, 4) << "two breaks and the two closing frames";
    ASSERT_EQ(save.Multiblocks.size(), 3u) << "a many-cell item is listed once";
    EXPECT_EQ(save.Multiblocks[0].ItemType, ItemType::WoodBlock);
    EXPECT_EQ(save.Multiblocks[2].ItemType, ItemType::MetalBlock);
    EXPECT_EQ(save.GUID, root->GUID.ToString());
}

TEST_F(RootSerializerTest, EmptyRootEndsAtOnce) {
    Root* root = MakeRoot(false);
    const RootSave save = Serialize(*root, false);
    // With no cells or items only the closing pair is left: 1 for Root 0, then 0 for Root 1, which
    // starts the bar afresh.
    ASSERT_EQ(progress_.size(), 2u);
    EXPECT_FLOAT_EQ(progress_[0].value, 1.0f);
    EXPECT_EQ(progress_[1].root, 1);
    EXPECT_FLOAT_EQ(progress_[1].value, 0.0f);
    EXPECT_TRUE(save.Multiblocks.empty());
}

TEST_F(RootSerializerTest, RecordsFollowTheKindTable) {
    Root* root = MakeRoot(false);
    MultiBlock* big = Place(*root, ItemType::WoodBlock, {0, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // The kind's number serves as the x cell and y is 5, so these items overlap neither each other
    // nor the rest. They are placed between items that are saved, and the indices checked below
    // must close up over them.
    for (ItemType left : {ItemType::SmallPipeLong, ItemType::RailsBend, ItemType::CornerRound})
        Place(*root, left, {static_cast<int32_t>(left), 5, 0});
    Place(*root, ItemType::Cube, {0, 0, 3}, {{0, 0, 0}}, 2);
    Place(*root, ItemType::GlassBlock, {0, 0, 4}, {{0, 0, 0}}, 1);
    MultiBlock* button = Place(*root, ItemType::PushButton, {0, 0, 5}, {{0, 0, 0}}, 2);
    auto* device = button->gameObject()->AddComponent<PushButton>();
    // This colour belongs to the device and not to a renderer, so it can only reach the record
    // through the PushButton component.
    device->EmissionOnColor = Color(0, 1, 0.5f, 1);
    device->SetIndex(3);
    // Nine renderers are more than the seven colours expected, so a colour count taken from the
    // renderers would fail here.
    MultiBlock* strobe = Place(*root, ItemType::StrobeLights, {0, 0, 6}, {{0, 0, 0}}, 9);

    const RootSave save = Serialize(*root, false);
    struct Case {
        size_t index;
        ItemType type;
        size_t colors;
        const char* why;
    };
    const Case cases[] = {
        {0, ItemType::WoodBlock, 0, "a four-cell item once, at its first cell"},
        {1, ItemType::Cube, 2, "one colour per paintable renderer"},
        {2, ItemType::GlassBlock, 1, "glass keeps renderer 0's main colour"},
        {3, ItemType::PushButton, 3, "two renderers, then the glow colour"},
        {4, ItemType::StrobeLights, 7, "always seven strobe colours"},
    };
    ASSERT_EQ(save.Multiblocks.size(), std::size(cases)) << "long pipes, bent rails, round corners are left out";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(save.Multiblocks[c.index].ItemType, c.type);
        EXPECT_EQ(save.Multiblocks[c.index].Colors.size(), c.colors);
    }
    EXPECT_EQ(save.Multiblocks[0].GUID, big->GUID.ToString());
    EXPECT_TRUE(save.Multiblocks[3].Colors.back().ExactlyEquals(Color(0, 1, 0.5f, 1)));
    ASSERT_TRUE(save.Multiblocks[3].PushButton);
    EXPECT_EQ(save.Multiblocks[3].PushButton->Index, 3);
    // The cube's second renderer was painted with red 0.1 x 2 = 0.2, so this fixes the order of
    // the colours as well as their number.
    EXPECT_TRUE(save.Multiblocks[1].Colors[1].ExactlyEquals(Color(0.2f, 0, 0, 1)));
    (void)strobe;
}

TEST_F(RootSerializerTest, DynamicRootCarriesPoseMassAndJoint) {
    Root* plain = MakeRoot(true);
    plain->transform()->SetPosition({1, 2, 3});
    plain->Rigidbody->SetMass(7);
    Place(*plain, ItemType::WoodBlock, {0, 0, 0});
    RootSave save = Serialize(*plain, true);
    EXPECT_EQ(save.Position, Vector3(1, 2, 3));
    EXPECT_EQ(save.Mass, 7.0f);
    // Nothing carries this Root, so the joint and the two GUIDs must be absent rather than filled
    // with default values.
    EXPECT_FALSE(save.Joint);
    EXPECT_FALSE(save.MultiblockAttachedToBearingGUID);
    EXPECT_FALSE(save.SuspensionSecondBaseGUID);

    // A Root hanging on `plain` under a bearing on the Bottom face of one of plain's blocks.
    Root* hanging = MakeRoot(true);
    hanging->transform()->SetPosition({1, 1, 3});
    MultiBlock* attached = Place(*hanging, ItemType::WoodBlock, {0, 0, 0});
    hanging->MultiblockAttachedToBearing = attached;
    hanging->RelativePosition = {0, -1, 0};
    auto* joint = hanging->gameObject()->AddComponent<ConfigurableJoint>();
    // The joint points at a body, but the record must name the Root that owns it, so the
    // serializer has to get from this Rigidbody to plain's GUID.
    joint->SetConnectedBody(plain->Rigidbody.get());
    joint->SetAxis({0, 1, 0});
    joint->SetAngularXMotion(ConfigurableJointMotion::Free);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    Block* carrier = plain->GetMatrix().Get({0, 0, 0});
    GameObject* bearing = GameObject::Create("Bearing", carrier->transform());
    // A cell is 0.5 wide, so 0.25 below its centre is the middle of its bottom face, the side
    // under which the joint is registered below.
    bearing->transform()->SetLocalPosition({0, -0.25f, 0});
    auto* state = bearing->AddComponent<Bearing>();
    state->SetIndex(4);
    carrier->SetBearing(bearing);
    carrier->SetJointBySide(BlockSide::Bottom, joint);

    save = Serialize(*hanging, true);
    ASSERT_TRUE(save.Joint);
    EXPECT_TRUE(save.Joint->NewInfo);
    EXPECT_EQ(save.Joint->ConnectedBodyGUID, plain->GUID.ToString());
    EXPECT_EQ(save.Joint->AngularXMotion, 2);
    EXPECT_EQ(save.Joint->Axis, Vector3(0, 1, 0));
    EXPECT_EQ(save.MultiblockAttachedToBearingGUID, attached->GUID.ToString());
    EXPECT_EQ(save.RelativePosition, Vector3(0, -1, 0));

    // The link is stored from both ends. The hanging Root's record holds the joint and names
    // plain, while plain's record holds the bearing and names the hanging Root under the side it
    // sits on, here Down for the Bottom face.
    const RootSave carrierSave = Serialize(*plain, true);
    ASSERT_EQ(carrierSave.Bearings.size(), 1u);
    const BearingSave& b = carrierSave.Bearings[0];
    EXPECT_EQ(b.Side, static_cast<int32_t>(BlockSide::Bottom));
    EXPECT_EQ(b.Index, 4);
    EXPECT_EQ(b.DownJointGUID, hanging->GUID.ToString());
    EXPECT_FALSE(b.UpJointGUID || b.BackJointGUID || b.ForwardJointGUID || b.LeftJointGUID || b.RightJointGUID)
        << "only the bearing's own side is filled";
}

TEST_F(RootSerializerTest, NoSaveWhileAnyRootIsBusy) {
    Root* ground = MakeRoot(false);
    Root* moving = MakeRoot(true);
    SaveManager& saves = SaveManager::Instance();
    saves.GroundRoot = ground;
    EXPECT_TRUE(saves.CanSave());
    // This Root is not the one set as GroundRoot, so the check has to look at the other Roots in
    // the scene too.
    moving->IsSeparating = true;
    EXPECT_FALSE(saves.CanSave()) << "a splitting Root";
    // Each flag is cleared before the next is set, so a refusal has one cause, and the last check
    // shows that saving is possible again.
    moving->IsSeparating = false;
    ground->SetIsDeletingMultiblock(true);
    EXPECT_FALSE(saves.CanSave()) << "the ground deleting an item";
    ground->SetIsDeletingMultiblock(false);
    EXPECT_TRUE(saves.CanSave());
    // The manager outlives the test, while TearDown resets the engine that holds this Root, so the
    // pointer is dropped first.
    saves.GroundRoot = nullptr;
}

}  // namespace
