/*
 * Checks how DragPlaceTool turns two taps into a row or rectangle of blocks, on terrain and on a
 * bearing face. A typical test aims the ghost at a surface, taps with Use for the first corner,
 * points the camera at the far corner, runs FixedTick so the tool takes in the new view, and taps
 * again to build. Results are read from the event bus, the Root's matrix and the scene itself. The
 * static setting, the tutorial hook and the analytics sink outlive a test, so they have to be put
 * back.
 */
#include <gtest/gtest.h>

#include "../model/ModelFixture.h"
#include "app/services/AnalyticsService.h"
#include "core/EventBus.h"
#include "core/events/BuildMultiblockArgs.h"
#include "core/events/BuildRequestEventArgs.h"
#include "core/events/PreviewPositionArgs.h"
#include "core/TutorialHooks.h"
#include "core/preview/PlacementPreview.h"
#include "core/preview/Preview.h"
#include "core/tools/DragPlaceTool.h"
#include "core/tools/GravityTool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "player/RotationGizmo.h"

namespace {

constexpr float kDt = 0.02f;

// Wires a DragPlaceTool by hand to a ground Root, a camera, the two preview boxes and a gizmo, and
// copies the build events it sends into vectors the tests can inspect.
class DragPlaceToolTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The last part of this path must match TemplateName below. The block is a cube of 0.5,
        // the size of one grid cell, so distances in the tests convert to cells by doubling them.
        Resources::Register("Prefabs/Items/TestBlock", [] {
            GameObject* go = GameObject::Create("TestBlock");
            go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            auto* item = go->AddComponent<MultiBlock>();
            item->ItemType = ItemType::WoodBlock;
            item->Blocks.emplace_back(go->AddComponent<Block>());
            return go;
        });
        ground_ = MakeRoot(false, "Ground");
        ground_->gameObject()->SetTag("Terrain");
        camera_ = GameObject::Create("Camera")->transform();
        ghost_ = GameObject::Create("NoDragPreview");
        ghost_->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
        ghostPreview_ = ghost_->AddComponent<Preview>();
        box_ = GameObject::Create("DragPreview");
        boxPreview_ = box_->AddComponent<Preview>();
        // The drag box starts hidden; FixedTick shows it during a drag, and the tool disregards
        // its collision flag while it is inactive.
        box_->SetActive(false);
        arrow_ = GameObject::Create("DragArrow");
        tool_.NoDragPreview = ghost_;
        tool_.DragPreview = box_;
        tool_.DragArrow = arrow_;
        tool_.TemplateName = "TestBlock";
        tool_.PlacementPreview = std::make_unique<PlacementPreview>(camera_, ghost_, Physics::DefaultRaycastLayers);
        auto gizmo = std::make_unique<RotationGizmo>();
        gizmo->Owner = &tool_;
        gizmo->CameraTransform = camera_;
        // The raw pointer has to be taken before the move, which leaves the local unique_ptr
        // empty.
        gizmo_ = gizmo.get();
        tool_.DragGizmo = std::move(gizmo);
        // PlaceOne is static, so it is reset here and again in TearDown to keep one test's setting
        // out of the next.
        DragPlaceTool::PlaceOne = false;
        // The arguments are copied because the reference belongs to the dispatch, while the tests
        // read the values after Use has returned.
        subs_.push_back(EventBus::AddListener("MultiblockCreated", [this](const EventArgs& e) {
            if (auto* a = e.As<BuildRequestEventArgs>()) created_.push_back(*a);
        }));
        subs_.push_back(EventBus::AddListener("MultiblocksCreatedOnBearing", [this](const EventArgs& e) {
            if (auto* a = e.As<BuildMultiblockArgs>()) onBearing_.push_back(*a);
        }));
    }
    void TearDown() override {
        // The listeners capture this fixture, so they are dropped before the scene is torn down.
        subs_.clear();
        DragPlaceTool::PlaceOne = false;
        ModelFixture::TearDown();
    }
    // The ghost stands on `target` at `at`, as the placement preview would leave it.
    void Aim(Transform* target, Vector3 at, Vector3 normal = Vector3::up) {
        // The hit point lies half a cell behind the ghost's centre along the normal: a ghost at y
        // = 0.25 on flat ground gives a hit at y = 0.
        ghost_->SetActive(true);
        ghost_->transform()->SetPosition(at);
        tool_.PlacementPreview->Target = target;
        tool_.PlacementPreview->LastHitPoint = at - normal * 0.25f;
        tool_.PlacementPreview->LastHitNormal = normal;
    }
    void EnterAndWait() {
        tool_.Enter("");
        // A tap straight after Enter is ignored, so time has to pass before the first Use can
        // count.
        Engine::Step(0.2f);
    }
    // The camera looks straight down at `point`.
    void LookAt(Vector3 point) {
        // A pitch of 90 degrees turns the view to straight down, so the view ray passes through
        // `point` itself and the far corner can be worked out exactly.
        camera_->SetPositionAndRotation(point + Vector3(0, 5, 0), Quaternion::Euler(90, 0, 0));
    }
    // Searches the whole scene and compares Root pointers, so it finds what is really attached to
    // the Root, independent of the events and the matrix.
    std::vector<MultiBlock*> ItemsIn(Root* root) {
        std::vector<MultiBlock*> out;
        for (MultiBlock* item : GameObject::FindObjectsOfType<MultiBlock>())
            if (item->Root.get() == root) out.push_back(item);
        return out;
    }

    Root* ground_ = nullptr;
    Transform* camera_ = nullptr;
    GameObject* ghost_ = nullptr;
    GameObject* box_ = nullptr;
    GameObject* arrow_ = nullptr;
    Preview* ghostPreview_ = nullptr;
    Preview* boxPreview_ = nullptr;
    // Not owned: the gizmo lives in tool_.DragGizmo, and this pointer is good for as long as the
    // tool keeps it.
    RotationGizmo* gizmo_ = nullptr;
    DragPlaceTool tool_;
    std::vector<Subscription> subs_;
    // Blocks placed on an ordinary surface, in the order they were announced; index 0 is the first
    // corner.
    std::vector<BuildRequestEventArgs> created_;
    // One entry for a whole row built on a bearing, instead of one per block.
    std::vector<BuildMultiblockArgs> onBearing_;
};

// Enter is called directly, not through EnterAndWait, so no time passes before the tap and the
// tool must not take it as a first corner.
TEST_F(DragPlaceToolTest, TapRightAfterChoosingTheToolDoesNothing) {
    Aim(ground_->transform(), {0.25f, 0.25f, 0.25f});
    tool_.Enter("");
    tool_.Use();
    EXPECT_FALSE(tool_.IsDragging);
    EXPECT_TRUE(created_.empty());
}

TEST_F(DragPlaceToolTest, DragFortyCellsAlongXGivesSixteenOnTerrainOnlyTheFirstGrounded) {
    EnterAndWait();
    Aim(ground_->transform(), {0.25f, 0.25f, 0.25f});
    tool_.Use();  // first corner
    ASSERT_TRUE(tool_.IsDragging);
    ASSERT_TRUE(tool_.StartMarker);
    // 20 units at 0.5 per cell is 40 cells, but the offset stops at 15, which with the first
    // corner makes 16 blocks.
    LookAt({0.25f + 20.0f, 0.25f, 0.25f});  // 40 cells away
    // The far corner follows the camera in FixedTick; without this call the second tap would not
    // see the new view.
    tool_.FixedTick();
    EXPECT_TRUE(box_->activeSelf());
    tool_.Use();
    EXPECT_FALSE(tool_.IsDragging);
    EXPECT_FALSE(tool_.StartMarker);
    ASSERT_EQ(created_.size(), 16u);
    EXPECT_TRUE(created_[0].IsGrounded);
    // The ground touches the first block, and the others count as not grounded although they
    // belong to the same Root.
    for (size_t i = 1; i < created_.size(); ++i) EXPECT_FALSE(created_[i].IsGrounded) << i;
    EXPECT_EQ(ItemsIn(ground_).size(), 16u);
    EXPECT_EQ(ground_->GetMatrix().size(), 16u);
    // From the first to the sixteenth block there are 15 steps of 0.5, hence 7.5.
    EXPECT_NEAR(created_.back().RelativePosition.x - created_.front().RelativePosition.x, 7.5f, 1e-4f);
}

TEST_F(DragPlaceToolTest, LargestRectangleAndNegativeDirectionsStartAtTheFirstCorner) {
    // Offsets are in cells and are limited to 15 in both directions, with the sign kept.
    EXPECT_EQ(RotationGizmo::CellOffset({40, 0, -40}), Vector3(15, 0, -15));
    // This is not rounding to the nearest cell: 0.7 still gives 0, while in the next line -0.3
    // already gives -1 and 0.8 gives 1.
    EXPECT_EQ(RotationGizmo::CellOffset({-0.2f, 0, 0.7f}), Vector3(0, 0, 0));
    EXPECT_EQ(RotationGizmo::CellOffset({-0.3f, 0, 0.8f}), Vector3(-1, 0, 1));
    EXPECT_EQ(RotationGizmo::CellOffset({-0.9f, 0, 1.8f}), Vector3(-1, 0, 2));
    EnterAndWait();
    Aim(ground_->transform(), {0.25f, 0.25f, 0.25f});
    tool_.Use();
    LookAt({0.25f - 3.0f, 0.25f, 0.25f - 2.0f});  // 6 cells toward -x, 4 toward -z
    tool_.FixedTick();
    tool_.Use();
    // 3 units are 6 cells and 2 units are 4; counting the first corner's own row and column gives
    // 7 by 5, or 35 blocks.
    ASSERT_EQ(created_.size(), 7u * 5u);
    EXPECT_NEAR(created_[0].RelativePosition.x, 0.25f, 1e-4f);
    EXPECT_NEAR(created_[0].RelativePosition.z, 0.25f, 1e-4f);
    for (const auto& c : created_) {
        // The drag runs toward negative x and z, so no block may lie beyond the first corner at
        // 0.25; the extra 0.0001 allows for float error.
        EXPECT_LE(c.RelativePosition.x, 0.2501f);
        EXPECT_LE(c.RelativePosition.z, 0.2501f);
    }
    created_.clear();
    // Starts well away from the first rectangle, whose cells would otherwise be occupied and lower
    // the count.
    Aim(ground_->transform(), {10.25f, 0.25f, 10.25f});
    tool_.Use();
    LookAt({10.25f + 30, 0.25f, 10.25f + 30});
    tool_.FixedTick();
    tool_.Use();
    // 30 units are 60 cells on both axes, cut to 15, so the largest rectangle is 16 by 16.
    EXPECT_EQ(created_.size(), 256u);
}

TEST_F(DragPlaceToolTest, ZeroOffsetAndTheOneSettingPlaceOneBlock) {
    std::vector<AnalyticsService::Value> one;
    // The sink refers to the local vector `one`, so the previous sink must be put back before this
    // test returns.
    auto previous = AnalyticsService::SetSink([&](std::string_view name, const AnalyticsService::Params& p) {
        if (name == "place draggable" && p.count("one")) one.push_back(p.at("one"));
    });
    EnterAndWait();
    Aim(ground_->transform(), {0.25f, 0.25f, 0.25f});
    tool_.Use();
    // The view is 0.05 from the corner, a tenth of a cell, which gives offset zero: the drag still
    // finishes, with a single block.
    LookAt({0.3f, 0.25f, 0.3f});
    tool_.FixedTick();
    tool_.Use();
    EXPECT_EQ(created_.size(), 1u);

    DragPlaceTool::PlaceOne = true;
    created_.clear();
    Aim(ground_->transform(), {2.25f, 0.25f, 0.25f});
    // With PlaceOne set, the first tap builds at once and no drag begins, so neither LookAt nor
    // FixedTick is needed.
    tool_.Use();
    EXPECT_FALSE(tool_.IsDragging);
    ASSERT_EQ(created_.size(), 1u);
    EXPECT_NEAR(created_[0].RelativePosition.x, 2.25f, 1e-4f);
    EXPECT_EQ(ground_->GetMatrix().size(), 2u);
    AnalyticsService::SetSink(std::move(previous));
    // The vector holds one value although two blocks were placed: the single tap adds no "one"
    // parameter of its own.
    EXPECT_EQ(one, std::vector<AnalyticsService::Value>{false}) << "a finished drag reports its setting as a bool";
}

// The single-cell ghost decides in the "one" setting; a refusal after the block was made keeps nothing.
TEST_F(DragPlaceToolTest, OneSettingLeavesNoOrphanBlock) {
    DragPlaceTool::PlaceOne = true;
    EnterAndWait();
    // The flag is left set on an inactive object, and the tap below must succeed in spite of it.
    boxPreview_->IsCollided = true;  // the hidden drag box is stale
    Aim(ground_->transform(), {0.25f, 0.25f, 0.25f});
    tool_.Use();
    EXPECT_EQ(created_.size(), 1u) << "a hidden drag box counts as not collided";
    created_.clear();
    // The target Root gone between test and build: what BuildItems made is destroyed.
    const size_t before = GameObject::FindObjectsOfType<MultiBlock>().size();
    Aim(ground_->transform(), {1.25f, 0.25f, 0.25f});
    // From here the steps of a build are driven by hand, so that the state can change between
    // BuildItems and PlaceItems.
    tool_.SetDragging(true);
    tool_.StartPosition = ghost_->transform()->position();
    GameObject* first = nullptr;
    auto made = tool_.BuildItems(true, first);
    // Showing the box makes its collision flag count, so PlaceItems must refuse blocks that
    // already exist.
    box_->SetActive(true);  // now the box shows and collides
    EXPECT_FALSE(tool_.PlaceItems(first, made));
    // PlaceItems reported failure and the blocks in `made` are still there, so the caller clears
    // them; DestroyImmediate makes the count below right without a step.
    for (GameObject* go : made) DestroyImmediate(go);
    tool_.SetDragging(false);
    EXPECT_EQ(GameObject::FindObjectsOfType<MultiBlock>().size(), before);
    box_->SetActive(false);
    // Now the roles are reversed: the box is hidden and the ghost collides, so Use must neither
    // announce a block nor leave one in the scene.
    ghostPreview_->IsCollided = true;
    tool_.Use();
    EXPECT_EQ(GameObject::FindObjectsOfType<MultiBlock>().size(), before);
    EXPECT_TRUE(created_.empty());
}

TEST_F(DragPlaceToolTest, OnlyAcceptedBlocksAreAnnounced) {
    // A block already sits where the second one of the row would go.
    MultiBlock* blocker = MakeItem(ground_, {1, 0, 0});
    // Put enters the blocker in the ground's grid, so its cell is taken before the drag begins.
    ground_->Put(*blocker, false);
    EnterAndWait();
    Aim(ground_->transform(), {0.25f, 0.25f, 0.25f});
    tool_.Use();
    // One unit is 2 cells, so the row would stand at x = 0.25, 0.75 and 1.25. The blocker holds
    // 0.75, which leaves two blocks to announce.
    LookAt({0.25f + 1.0f, 0.25f, 0.25f});
    tool_.FixedTick();
    tool_.Use();
    EXPECT_EQ(created_.size(), 2u);
    for (const auto& c : created_) EXPECT_GT(std::fabs(c.RelativePosition.x - 0.75f), 0.1f);
}

TEST_F(DragPlaceToolTest, BearingFaceMakesOneHingedRootAndTheRemoteFormKeepsItsGuid) {
    Root* base = MakeRoot(true, "Base");
    MultiBlock* baseItem = MakeItem(base, {0, 0, 0});
    base->Put(*baseItem, false);
    Block* baseBlock = baseItem->Blocks[0].get();
    GameObject* bearing = GameObject::Create("Bearing", baseBlock->transform());
    // Half a cell above the block's centre is its upper face, which is why the side expected later
    // is Up.
    bearing->transform()->SetLocalPosition({0, 0.25f, 0});
    baseBlock->SetBearing(bearing);
    Engine::Step(kDt);

    GravityTool gravity;  // the base is held: the new Root is held with it
    gravity.TrackRigidbody(*base->Rigidbody);

    EnterAndWait();
    // The ghost stands one cell above the block, so the hit point Aim works out, 0.25 above the
    // centre, falls exactly on the bearing.
    Aim(baseBlock->transform(), baseBlock->transform()->position() + Vector3(0, 0.5f, 0));
    tool_.Use();
    LookAt(baseBlock->transform()->position() + Vector3(1.0f, 0.5f, 0));
    tool_.FixedTick();
    // Counted before the closing tap, so the difference shows that the whole row shares one new
    // Root.
    const size_t roots = GameObject::FindObjectsOfType<Root>().size();
    tool_.Use();
    EXPECT_TRUE(created_.empty());
    ASSERT_EQ(onBearing_.size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Root>().size(), roots + 1);
    EXPECT_EQ(onBearing_[0].MultiblockGuids.size(), 3u);
    EXPECT_EQ(onBearing_[0].Side, BlockSide::Up);
    // The first block of the row, the one over the bearing, is the one recorded as attached.
    EXPECT_EQ(onBearing_[0].AttachedMultiblockGuid, onBearing_[0].MultiblockGuids[0]);
    ConfigurableJoint* joint = baseBlock->GetJointBySide(BlockSide::Up);
    ASSERT_TRUE(joint);
    // The joint component sits on the new Root's object and points back to the base, so the new
    // Root is reached through the joint.
    EXPECT_EQ(joint->connectedBody(), base->Rigidbody.get());
    Root* hinged = joint->GetComponent<Root>();
    ASSERT_TRUE(hinged);
    EXPECT_EQ(hinged->GUID.ToString(), onBearing_[0].RootGuid);
    EXPECT_EQ(hinged->GetMatrix().size(), 3u);
    EXPECT_TRUE(gravity.IsLifted(hinged->Rigidbody.get()));

    // A second row on the same bearing is refused and leaves nothing behind.
    const size_t itemCount = GameObject::FindObjectsOfType<MultiBlock>().size();
    Aim(baseBlock->transform(), baseBlock->transform()->position() + Vector3(0, 0.5f, 0));
    tool_.Use();
    // Half a unit is one cell, so this row would have two blocks, but the Up side already has its
    // joint.
    LookAt(baseBlock->transform()->position() + Vector3(0.5f, 0.5f, 0));
    tool_.FixedTick();
    tool_.Use();
    // The step lets a destroy that was put off until the end of the frame finish before the items
    // are counted.
    Engine::Step(kDt);
    EXPECT_EQ(onBearing_.size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<MultiBlock>().size(), itemCount);
    EXPECT_EQ(baseBlock->GetJointBySide(BlockSide::Up), joint);

    // The remote form: the sender's GUID, the items put by the call itself.
    GameObject* bearing2 = GameObject::Create("Bearing", baseBlock->transform());
    // This bearing is on the +x face, so it goes with BlockSide::Right and does not clash with the
    // joint on Up.
    bearing2->transform()->SetLocalPosition({0.25f, 0, 0});
    baseBlock->SetBearing(bearing2);
    std::vector<MultiBlock*> items;
    for (int i = 0; i < 2; ++i) {
        GameObject* go = Resources::Load("Prefabs/Items/TestBlock");
        GameObject* copy = Instantiate(go, baseBlock->transform()->position() + Vector3(0.5f, 0.5f * float(i), 0), Quaternion::identity);
        items.push_back(copy->GetComponent<MultiBlock>());
    }
    const std::string guid = "0b8f7a2e-1c3d-4e5f-8a9b-0c1d2e3f4a5b";
    Root* remote = DragPlaceTool::CreateRootWithMultiblocks(*baseBlock, items, items[0], BlockSide::Right, false, guid, 7);
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->GUID.ToString(), guid);
    EXPECT_EQ(remote->GetMatrix().size(), 2u);
    // The count is unchanged: a Root created through this call is not announced on the bus.
    EXPECT_EQ(onBearing_.size(), 1u);
    // With a text that is no GUID the call returns null.
    EXPECT_FALSE(DragPlaceTool::CreateRootWithMultiblocks(*baseBlock, items, items[0], BlockSide::Right, false, "nope", 7));
}

}  // namespace

namespace {

// The rotate buttons tip the drag plane, alternating the axis, only while the gizmo is enabled.
TEST_F(DragPlaceToolTest, RotateButtonsTipTheMarkerAlternatingAxes) {
    EnterAndWait();
    Aim(ground_->transform(), {0.25f, 0.25f, 0.25f});
    tool_.Use();
    ASSERT_TRUE(tool_.StartMarker);
    Transform* marker = tool_.StartMarker.get();
    EventBus::DispatchEvent("RotateCW");  // about z
    // A quarter turn about z carries the marker's up vector onto left; Swapped then selects x for
    // the next press.
    EXPECT_NEAR(Vector3::Angle(marker->up(), Vector3::left), 0.0f, 0.1f);
    EXPECT_TRUE(gizmo_->Swapped);
    EventBus::DispatchEvent("RotateCW");  // about x
    EXPECT_FALSE(gizmo_->Swapped);
    // The rotation is kept before Exit so that the last press can be shown to have no effect.
    const Quaternion turned = marker->rotation();
    tool_.Exit();
    EventBus::DispatchEvent("RotateCW");
    EXPECT_TRUE(marker->rotation() == turned);
}

}  // namespace

// The tutorial follows a drag through "PreviewPosition": sent each frame of a drag only while it runs, with the
// far corner, the aimed transform and the box's collision.
TEST_F(DragPlaceToolTest, DragSendsItsPreviewToARunningTutorialOnly) {
    std::vector<PreviewPositionArgs> sent;
    subs_.push_back(EventBus::AddListener("PreviewPosition", [&sent](const EventArgs& e) {
        if (auto* a = e.As<PreviewPositionArgs>()) sent.push_back(*a);
    }));
    bool tutorial = false;
    // The hook is static and refers to the local flag, so it must be cleared before the test
    // returns; the flag lets one drag be seen with the tutorial off and then on.
    TutorialHooks::IsTutorial = [&tutorial] { return tutorial; };
    EnterAndWait();
    Aim(ground_->transform(), {0.25f, 0.25f, 0.25f});
    tool_.Use();
    ASSERT_TRUE(tool_.IsDragging);
    LookAt({2.25f, 0.25f, 0.25f});
    tool_.FixedTick();
    ASSERT_TRUE(box_->activeSelf());
    sent.clear();  // the placement preview's own reports before the drag
    // The event is sent from Tick, while the far corner and the box were set by FixedTick before
    // it.
    tool_.Tick();
    EXPECT_TRUE(sent.empty()) << "no tutorial, no drag preview event";

    tutorial = true;
    tool_.Tick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_LT((sent[0].Position - tool_.EndPosition).magnitude(), 1e-5f);
    EXPECT_EQ(sent[0].Target, ground_->transform());
    EXPECT_FALSE(sent[0].IsCollided);
    // The flag is changed in the middle of the drag to show that collision is read anew at the
    // next Tick.
    boxPreview_->IsCollided = true;
    tool_.Tick();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[1].IsCollided);

    TutorialHooks::IsTutorial = nullptr;
}
