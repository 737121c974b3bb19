/*
 * Checks where the placement ghost goes, how it is turned and when it is hidden. The fixture gives
 * a PlacementPreview a camera and an inactive ghost; a test aims the camera, calls UpdateTarget
 * and reads the ghost's pose and the Target. Ground hits snap to cell centres, hits on items snap
 * along the face, and other hits hide the ghost. Further tests cover the rotation events, the
 * reports for the tutorial and the overlap count. Cells are 0.5 wide, so a cell's centre lies 0.25
 * from its faces.
 */
#include "BuildSceneFixture.h"

#include "core/events/PreviewPositionArgs.h"
#include "core/preview/PlacementPreview.h"
#include "core/templates/ItemTemplateBuilder.h"
#include "core/templates/ItemTemplates.h"
#include "tutorial/TutorialManager.h"
#include "engine/physics/RaycastHit.h"

namespace {

class PlacementPreviewTest : public BuildSceneFixture {
protected:
    void SetUp() override {
        BuildSceneFixture::SetUp();
        ghost = GameObject::Create("Ghost");
        ghost->AddComponent<Preview>();
        // Starts hidden, so an active ghost in a test means that a hit was accepted.
        ghost->SetActive(false);
        preview = PlacementPreview(camera, ghost, Physics::DefaultRaycastLayers);
    }

    // An item of one cell put on the ground Root at `cell`, with its collider.
    MultiBlock* PutItem(Point cell) {
        GameObject* go = Instantiate(ItemRegistrationTable::TemplatePath(ItemType::Wheel), groundRoot->transform());
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(cell));
        auto* item = go->GetComponent<MultiBlock>();
        item->SetRoot(groundRoot);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns the item.
        EXPECT_TRUE(groundRoot->Put(*item, false));
        return item;
    }

    GameObject* ghost = nullptr;
    PlacementPreview preview;
};

TEST_F(PlacementPreviewTest, QuarterTurnsWrapAbove360AndBelow0) {
    struct Case {
        float from;
        bool clockwise;
        float want;
        const char* why;
    };
    // A step is 90 degrees. 360 + 90 = 450 goes back to 90, and 0 - 90 = -90 becomes 270, while
    // 270 + 90 = 360 is left alone because it is not above 360.
    const Case cases[] = {
        {270, true, 360, "360 stays 360: only above 360 wraps"},
        {360, true, 90, "one more step wraps"},
        {0, false, 270, "below 0 wraps"},
        {90, false, 0, "0 stays 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        preview.Angle = c.from;
        c.clockwise ? preview.RotateClockwise() : preview.RotateCounterClockwise();
        EXPECT_EQ(preview.Angle, c.want);
    }
    // Through the bus while enabled only.
    preview.Angle = 0;
    preview.Enable();
    // Two events are sent but one turn counts: the first takes 0 to 90, and the second comes after
    // Disable and must change nothing.
    EventBus::DispatchEvent("RotateCW");
    preview.Disable();
    EventBus::DispatchEvent("RotateCW");
    EXPECT_EQ(preview.Angle, 90);
}

TEST_F(PlacementPreviewTest, GroundSnapsToCellCentres) {
    struct Case {
        float x;
        float want;
        const char* why;
    };
    // 0.74 and 0.76 both lie in the cell from 0.5 to 1.0, with its centre at 0.75. -0.01 belongs
    // to the cell from -0.5 to 0; cutting towards zero would give 0.25 instead of -0.25.
    const Case cases[] = {
        {0.74f, 0.75f, "below the centre"},
        {0.76f, 0.75f, "above the centre: the same cell"},
        {-0.01f, -0.25f, "floor below zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Aim({c.x, 0, 0.3f});
        preview.UpdateTarget();
        ASSERT_TRUE(ghost->activeSelf());
        EXPECT_NEAR(ghost->transform()->position().x, c.want, 1e-5f);
        // Half a cell above the ground, so the ghost stands on it and does not sink in.
        EXPECT_NEAR(ghost->transform()->position().y, 0.25f, 1e-5f);
        ASSERT_NE(preview.Target.get(), nullptr);
        EXPECT_TRUE(preview.Target->CompareTag("Terrain"));
    }
}

TEST_F(PlacementPreviewTest, GroundTurnFollowsViewAndAngle) {
    // Looking mostly along +x: the ghost faces +x; a quarter turn faces it along -z.
    Aim({0.3f, 0, 0.3f}, {1, -1, 0.3f});
    preview.UpdateTarget();
    EXPECT_EQ(ghost->transform()->forward(), Vector3::right);
    // 270 degrees is the same turn as -90. A turn of +90 about up takes +x to -z, so this one
    // takes it to +z.
    preview.Angle = 270;
    preview.UpdateTarget();
    EXPECT_EQ(ghost->transform()->forward(), Vector3::forward) << "turned by -90 about up from +x";
    EXPECT_EQ(ghost->transform()->up(), Vector3::up);
}

TEST_F(PlacementPreviewTest, ItemFaceSnapsToHalfUnits) {
    // Two cells along x; the item's origin is the first cell's centre (0.25, 0.25, 0.25).
    GameObject* go = GameObject::Create("Long", groundRoot->transform());
    go->transform()->SetLocalPosition(Root::LocalPositionFromPoint({0, 0, 0}));
    auto* item = go->AddComponent<MultiBlock>();
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({1, 0.5f, 0.5f});
    // The box is 1 wide with its centre at 0.25, so it spans -0.25 to 0.75 and covers the cells
    // centred at 0 and 0.5.
    box->SetCenter({0.25f, 0, 0});
    for (float x : {0.0f, 0.5f}) {
        GameObject* cell = GameObject::Create("Cell", go->transform());
        cell->transform()->SetLocalPosition({x, 0, 0});
        item->Blocks.emplace_back(cell->AddComponent<Block>());
    }
    go->SetActive(false);
    go->SetActive(true);  // binds the cells as a template's enable would
    item->SetRoot(groundRoot);
    ASSERT_TRUE(groundRoot->Put(*item, false));

    struct Case {
        float localX;
        float want;
        const char* why;
    };
    // Measured from the item's origin in steps of 0.5: 0.26 is 0.52 of a step and rounds up to
    // one, 0.24 is 0.48 and rounds down to none.
    const Case cases[] = {
        {0.26f, 0.5f, "a face coordinate of 0.26 goes up to 0.5"},
        {0.24f, 0.0f, "0.24 goes down to 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // An exact hit on the top face (the engine's convex ray test tilts normals slightly).
        Aim({0.25f + c.localX, 0.5f, 0.25f});
        RaycastHit hit;
        hit.point = {0.25f + c.localX, 0.5f, 0.25f};
        hit.normal = Vector3::up;
        hit.collider_ = box;
        preview.ApplyHit(hit);
        ASSERT_TRUE(ghost->activeSelf());
        EXPECT_NEAR(ghost->transform()->position().x - 0.25f, c.want, 1e-5f);
        // The top face is at 0.5, and the ghost's centre lies half a cell above it.
        EXPECT_NEAR(ghost->transform()->position().y, 0.75f, 1e-5f);
        ASSERT_NE(preview.Target.get(), nullptr);
        EXPECT_NE(preview.Target->GetComponent<Block>(), nullptr) << "the cell under the face";
    }
}

TEST_F(PlacementPreviewTest, StacksOnTheTopOfATwoCellBarrel) {
    // The real template: a cylinder whose top must lie on its upper cell's top face.
    ItemTemplates::RegisterAll();
    GameObject* go = Instantiate(ItemTemplates::PathOf(ItemType::Barrel), groundRoot->transform());
    ASSERT_NE(go, nullptr);
    go->transform()->SetLocalPosition(Root::LocalPositionFromPoint({2, 0, 2}));
    auto* barrel = go->GetComponent<MultiBlock>();
    barrel->SetRoot(groundRoot);
    ASSERT_TRUE(groundRoot->Put(*barrel, false));
    // The barrel was moved through its transform, so the physics world has to take over the new
    // pose before a ray can meet it there.
    Physics::SyncTransforms();

    // The centre of the upper cell is at height 0.75 in the Root, and 0.25 more gives its top face
    // at 1.0. A lower collider top would let the ghost snap into cell (2, 1, 2).
    const Vector3 topCentre = groundRoot->transform()->TransformPoint(Root::LocalPositionFromPoint({2, 1, 2})) +
                              Vector3(0, 0.25f, 0);
    Aim(topCentre);
    preview.UpdateTarget();
    ASSERT_TRUE(ghost->activeSelf());
    EXPECT_EQ(groundRoot->PointOfTransform(*ghost->transform()), Point(2, 2, 2)) << "above the barrel, not inside it";
    ASSERT_NE(preview.Target.get(), nullptr);
    const Block* under = preview.Target->GetComponent<Block>();
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->PointInRoot, Point(2, 1, 2)) << "the barrel's upper cell";
}

TEST_F(PlacementPreviewTest, MissesAndBlockedFaces) {
    MultiBlock* item = PutItem({4, 0, 4});
    // Aims at the ground first to get a target, otherwise the null check after the miss would
    // prove nothing.
    Aim({0.3f, 0, 0.3f});
    preview.UpdateTarget();
    ASSERT_NE(preview.Target.get(), nullptr);

    Aim({0, 0, 30});  // out of reach
    preview.UpdateTarget();
    EXPECT_FALSE(ghost->activeSelf());
    EXPECT_EQ(preview.Target.get(), nullptr) << "no hit clears the target";

    GameObject* other = GameObject::Create("Crate");
    // The crate is one unit high, so its top is at 1.0, where the ray is aimed.
    other->transform()->SetPosition({-4, 0.5f, -4});
    other->AddComponent<BoxCollider>();
    Aim({-4, 1.0f, -4});
    preview.UpdateTarget();
    EXPECT_FALSE(ghost->activeSelf());
    EXPECT_EQ(preview.Target.get(), nullptr) << "neither an item nor the ground";

    // Sets a target again, since the blocked face below must keep it, unlike a miss, which clears
    // it.
    Aim({0.3f, 0, 0.3f});
    preview.UpdateTarget();
    Transform* kept = preview.Target.get();
    item->Blocks[0]->BlockedNormals.push_back(Vector3::up);
    // Cell 4 has its centre at 4 * 0.5 + 0.25 = 2.25, so this is the middle of the item's top
    // face.
    Aim({2.25f, 0.5f, 2.25f});
    preview.UpdateTarget();
    EXPECT_FALSE(ghost->activeSelf()) << "a blocked face hides the ghost";
    EXPECT_EQ(preview.Target.get(), kept) << "and keeps the previous target";
}

// A bearing on a block's top: its connection marker stands out of the disc, so a ray aimed at the disc
// near its edge meets the marker first. Either way the ghost goes into the cell the bearing faces.
TEST_F(PlacementPreviewTest, ABearingsMarkerAimsAtTheBearingsCell) {
    Resources::Register(std::string(ItemTemplates::kBearingPath), [] { return ItemTemplateBuilder::BuildBearing(); });
    MultiBlock* item = PutItem({0, 0, 0});
    Block* block = item->Blocks[0].get();
    const Vector3 top = block->transform()->position() + Vector3(0, 0.25f, 0);
    GameObject* bearing = Instantiate(std::string(ItemTemplates::kBearingPath), block->transform());
    // Turns the bearing so that its forward axis points up, out of the block's top face.
    bearing->transform()->SetPositionAndRotation(top, Quaternion::LookRotation(Vector3::up, Vector3::forward));
    block->SetBearing(bearing);
    Transform* marker = bearing->transform()->Find("BearingConnection");
    ASSERT_NE(marker, nullptr);
    const Vector3 cellAbove = block->transform()->position() + Vector3(0, 0.5f, 0);

    struct Case {
        Vector3 point;
        const char* why;
    };
    const Case cases[] = {
        {top + Vector3(-0.1f, 0, -0.1f), "the disc"},
        {marker->position(), "the marker on the disc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Target and ghost are reset, so the second case cannot pass on what the first one left.
        preview.Target = nullptr;
        ghost->SetActive(false);
        Aim(c.point, {0, -1, 0});
        RaycastHit hit;
        // Casts the same ray separately to learn which collider is met. The result is used only in
        // the failure messages below.
        ASSERT_TRUE(Physics::Raycast(camera->position(), camera->forward(), hit, 8.0f));
        preview.UpdateTarget();
        EXPECT_TRUE(ghost->activeSelf()) << hit.gameObject()->name();
        EXPECT_LT(Vector3::Distance(ghost->transform()->position(), cellAbove), 1e-3f) << hit.gameObject()->name();
        // The target is the block that carries the bearing, not the bearing or its marker,
        // whichever of the two was hit.
        EXPECT_EQ(preview.Target.get(), block->transform());
    }
}

TEST_F(PlacementPreviewTest, SnapTiesGoToTheEarlierAxis) {
    // The frame is not turned, so its own axes are the world's and the wanted directions can be
    // written as world vectors.
    GameObject* frame = GameObject::Create("Frame");
    struct Case {
        Vector3 f;
        Vector3 want;
        const char* why;
    };
    // Normal up: the basis is (right, up, forward).
    const Case cases[] = {
        {{0.7071f, 0, 0.7071f}, Vector3::right, "right and forward tie: right is first"},
        {{-0.2f, 0, 0.9f}, Vector3::forward, "forward is largest"},
        {{-0.9f, 0, 0.2f}, Vector3::left, "negative right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The axis with the largest absolute share wins and keeps its sign: -0.9 along right gives
        // left. On a tie the order of the basis decides.
        EXPECT_EQ(PlacementPreview::SnapDirection(c.f, Vector3::up, *frame->transform(), 0.01f), c.want);
    }
    // Normal right: (up, -right, forward).
    EXPECT_EQ(PlacementPreview::SnapDirection({0, -0.9f, 0.3f}, Vector3::right, *frame->transform(), 0.01f),
              Vector3::down);
}

TEST_F(PlacementPreviewTest, ReportsPoseOnlyDuringTheTutorial) {
    std::vector<std::string> events;
    Subscription a = EventBus::AddListener("PreviewPosition", [&](const EventArgs& e) {
        EXPECT_NE(e.As<PreviewPositionArgs>(), nullptr);
        events.push_back("PreviewPosition");
    });
    Subscription b = EventBus::AddListener("PreviewDisable", [&](const EventArgs&) { events.push_back("PreviewDisable"); });
    // No TutorialManager exists yet, so nothing may be sent. After it is created, the hidden ghost
    // gives PreviewDisable, and the ghost shown by the ground hit gives PreviewPosition.
    preview.ReportPosition();
    EXPECT_TRUE(events.empty());
    GameObject::Create("Tutorial")->AddComponent<TutorialManager>()->IsTutorial = true;
    preview.ReportPosition();
    Aim({0.3f, 0, 0.3f});
    preview.UpdateTarget();
    preview.ReportPosition();
    EXPECT_EQ(events, (std::vector<std::string>{"PreviewDisable", "PreviewPosition"}));
}

TEST(PreviewTint, CountsOverlapsButNotTheGround) {
    // Not part of the fixture above, so the test resets the engine itself at both ends.
    Engine::Reset();
    GameObject* ghost = GameObject::Create("Ghost");
    Preview* p = ghost->AddComponent<Preview>();
    GameObject* ground = GameObject::Create("Ground");
    ground->SetTag("Terrain");
    Collider* terrain = ground->AddComponent<BoxCollider>();
    Collider* a = GameObject::Create("A")->AddComponent<BoxCollider>();
    Collider* b = GameObject::Create("B")->AddComponent<BoxCollider>();

    // The trigger handlers are called directly, so the counts do not depend on a physics step.
    p->OnTriggerEnter(*terrain);
    EXPECT_FALSE(p->IsCollided);
    p->OnTriggerEnter(*a);
    p->OnTriggerEnter(*b);
    EXPECT_TRUE(p->IsCollided);
    EXPECT_EQ(p->collidedCount, 2);
    // The ground must be ignored on leaving as well as on entering. If it were counted here, the
    // two overlaps would already be down to none after A leaves, while B still touches the ghost.
    p->OnTriggerExit(*terrain);
    p->OnTriggerExit(*a);
    EXPECT_TRUE(p->IsCollided) << "one overlap is left";
    p->OnTriggerExit(*b);
    EXPECT_FALSE(p->IsCollided);
    // A enters and never leaves, so only the hiding can bring the count from 1 back to 0.
    p->OnTriggerEnter(*a);
    ghost->SetActive(false);
    EXPECT_FALSE(p->IsCollided) << "hiding resets";
    EXPECT_EQ(p->collidedCount, 0);
    Engine::Reset();
}

}  // namespace
