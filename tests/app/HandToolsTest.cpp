/*
 * Drives the player's hand tools against a small scene and checks the outcome through the events
 * they raise and the state they leave behind. The fixture supplies a Root with one wooden block, a
 * camera and the rotate buttons; each test builds its own tool around them. For the tile and
 * bearing tools the path is aim, FixedTick, Use: the camera is placed, FixedTick moves the preview
 * to the face under the view, and Use acts on that aim. Tools that enforce a delay after Enter
 * need some steps before Use has any effect. The paint tool has no tick here: its Use looks along
 * the camera directly.
 */
#include "tests/blocks/DeviceScene.h"

#include <clocale>
#include <string>
#include <vector>

#include "core/Block.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/bearings/Bearing.h"
#include "core/build/BuildController.h"
#include "core/events/BearingNetworkArgs.h"
#include "core/events/DecorationEventArgs.h"
#include "core/events/PreviewPositionArgs.h"
#include "core/events/ToolChangedArgs.h"
#include "core/preview/PlacementPreview.h"
#include "core/preview/Preview.h"
#include "core/templates/ItemTemplates.h"
#include "core/templates/ItemLayers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Text.h"
#include "app/services/GameConstants.h"
#include "blocks/switches/ButtonEmissionPainter.h"
#include "blocks/switches/PushButton.h"
#include "core/build/ItemRegistrationTable.h"
#include "player/BearingHandTool.h"
#include "player/BlockPlacementTool.h"
#include "player/DecorationPlacementTool.h"
#include "player/EmptyHandTool.h"
#include "player/PaintTool.h"
#include "player/RotateButtons.h"

namespace {

// A kinematic Root with one wooden block at its origin cell, a camera, the rotate buttons.
class HandTools : public DeviceScene {
protected:
    void SetUp() override {
        DeviceScene::SetUp();
        root = MakeRoot({0, 2, 0}, false, true);
        blockItem = Place(*root, ItemType::WoodBlock, {0, 0, 0});
        camera = GameObject::Create("Camera")->transform();
        GameObject* ui = GameObject::Create("RotateButtons");
        // The object stays inactive until its two buttons and the label are assigned, so
        // RotateButtons first becomes active with all three references in place.
        ui->SetActive(false);
        buttons = ui->AddComponent<RotateButtons>();
        buttons->CWRotateButton = GameObject::Create("CW");
        buttons->CCWRotateButton = GameObject::Create("CCW");
        buttons->Angle = GameObject::Create("Angle")->AddComponent<Text>();
        ui->SetActive(true);
        Steps(1);
    }

    // The camera 1 unit out from a point of the block's face, looking at it.
    void LookAt(const Vector3& point, const Vector3& normal) {
        // The normal must have length 1 for the camera to stand 1 unit out. For a top face at
        // height 2.25 the camera stands at 3.25 and looks straight down.
        camera->SetPositionAndRotation(point + normal, Quaternion::LookRotation(-normal));
    }
    // Announces the tool as the selected one, which is what shows or hides the rotate buttons. It
    // does not call Enter or Exit; the tests do that themselves. The args hold a bare pointer, so
    // the tool has to outlive whatever keeps it.
    void Select(IBuildTool& tool) {
        ToolChangedArgs args;
        args.Tool = &tool;
        EventBus::DispatchEvent("OnControlSelected", args);
    }
    // Looks at the clockwise button and the label only. A false result means at least one of them
    // is hidden, so the counterclockwise button needs a check of its own.
    bool ButtonsShown() const { return buttons->CWRotateButton->activeSelf() && buttons->Angle->gameObject()->activeSelf(); }

    // Builds a tile tool that the caller owns. The tool and its gizmo share one preview object, so
    // a test can read through the tool's PreviewObject the pose that the gizmo gave it. Enter is
    // left to the caller, since the moment it is called starts the delay before Use works.
    std::unique_ptr<DecorationPlacementTool> Decorations() {
        auto tool = std::make_unique<DecorationPlacementTool>();
        GameObject* preview = GameObject::Create("SquareTilePreview");
        preview->SetActive(false);
        tool->PreviewObject = preview;
        tool->TemplatePath = "Decorations/SquareTilePrefab";
        tool->PreviewControl = std::make_unique<BlockRotationGizmo>();
        tool->PreviewControl->CameraTransform = camera;
        tool->PreviewControl->PreviewObject = preview;
        // The preview mask passes over the decorations' trigger layer, as the scene's does not need to.
        tool->PreviewControl->LayerMask = Physics::DefaultRaycastLayers & ~(1 << ItemLayers::Of(ItemLayers::PaintTrigger));
        return tool;
    }

    // Plain pointers into the scene, filled by SetUp before each test; the fixture never deletes
    // them.
    Root* root = nullptr;
    GameObject* blockItem = nullptr;
    Transform* camera = nullptr;
    RotateButtons* buttons = nullptr;
};

TEST_F(HandTools, RotateButtonsTurnWhatTheToolPlaces) {
    // A tile: 2.5 degrees a click, the label with two decimals and "." whatever the locale.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale where installed
    auto tiles = Decorations();
    Select(*tiles);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_EQ(buttons->Angle->text(), "");
    tiles->Enter("");
    // Four clicks of 2.5 degrees make 10, printed as 10.00. A comma locale leaking into the label
    // would print 10,00 instead.
    for (int i = 0; i < 4; ++i) buttons->RotateCW();
    EXPECT_EQ(buttons->Angle->text(), "10.00\u00B0");
    for (int i = 0; i < 4; ++i) buttons->RotateCCW();
    // The four clicks before this one return the angle to 0; this one would make it -2.5, which
    // has to show as 357.50.
    buttons->RotateCCW();
    EXPECT_EQ(buttons->Angle->text(), "357.50\u00B0") << "one step back from 0 wraps";
    tiles->Exit();
    // One more clockwise click would move a listening tool on from 357.50, so an unchanged label
    // proves that Exit stopped it.
    buttons->RotateCW();
    EXPECT_EQ(buttons->Angle->text(), "357.50\u00B0") << "not listening once put away";
    // The locale belongs to the whole process and would carry over into later tests. The checks
    // above are all EXPECTs, which do not return early, so this line is reached even when one
    // fails.
    std::setlocale(LC_NUMERIC, saved.c_str());

    // A block: four clicks bring the ghost back to its starting turn.
    BlockPlacementTool block;
    GameObject* ghost = GameObject::Create("Ghost");
    block.PreviewObject = ghost;
    block.PreviewControl = std::make_unique<PlacementPreview>(camera, ghost, Physics::DefaultRaycastLayers);
    Select(block);
    EXPECT_TRUE(ButtonsShown());
    block.Enter("");
    const float start = block.PreviewControl->Angle;
    buttons->RotateCW();
    EXPECT_NE(block.PreviewControl->Angle, start);
    for (int i = 0; i < 3; ++i) buttons->RotateCW();
    // The angle may have run on to a full turn rather than back to its start. With a start of 0,
    // both 0 and 360 pass after fmod.
    EXPECT_NEAR(std::fmod(block.PreviewControl->Angle, 360.0f), start, 1e-4f);
    block.Exit();

    // Tools that do not turn anything hide the buttons and the label.
    EmptyHandTool empty;
    Select(empty);
    EXPECT_FALSE(ButtonsShown());
    EXPECT_FALSE(buttons->CCWRotateButton->activeSelf());
}

TEST_F(HandTools, APlacementOntoATakenCellLeavesTheRootAsItWas) {
    // An aim gone stale: the ghost stands on the wooden block's own cell. The refused Put destroys the
    // new item, which must then never be read, put or announced.
    BlockPlacementTool tool;
    GameObject* ghost = GameObject::Create("Ghost");
    ghost->AddComponent<Preview>();
    tool.PreviewObject = ghost;
    // Cuts the items folder off the front of the template path, leaving a path relative to that
    // folder. This relies on PathOf returning a path that begins with kItemsFolder, because substr
    // only drops that many characters.
    tool.TemplatePath = ItemTemplates::PathOf(ItemType::WoodBlock).substr(ItemTemplates::kItemsFolder.size());
    tool.PreviewControl = std::make_unique<PlacementPreview>(camera, ghost, Physics::DefaultRaycastLayers);
    // Enter is not called in this test, so the time is set one second back, as if the tool had
    // been in hand for a while. A Use refused for coming too soon would prove nothing about the
    // taken cell.
    tool.EnterTime = Time::time() - 1;
    ghost->transform()->SetPositionAndRotation(blockItem->transform()->position(), root->transform()->rotation());
    // Ghost pose and target are set by hand and no FixedTick follows, since a new aim would
    // replace the stale one that the test needs.
    tool.PreviewControl->Target = blockItem->GetComponentInChildren<Block>()->transform();
    int announced = 0;
    const Subscription listener = EventBus::AddListener("MultiblockCreated", [&](const EventArgs&) { ++announced; });
    tool.Use();
    EXPECT_EQ(root->GetMultiBlocks().size(), 1u);
    // The count alone would also hold if the old block had been swapped for the new one, so its
    // identity is checked too.
    EXPECT_EQ(root->GetMultiBlocks().front()->gameObject(), blockItem);
    EXPECT_EQ(announced, 0);
}

TEST_F(HandTools, TheDecorationPreviewSnapsToTheGridAndFacesTheBlocksAxes) {
    auto tiles = Decorations();
    BlockRotationGizmo& gizmo = *tiles->PreviewControl;
    Transform* item = blockItem->transform();
    const Vector3 centre = blockItem->GetComponent<MultiBlock>()->Blocks[0]->transform()->position();
    struct Case {
        Vector3 normal;
        Vector3 offset;  // along the face from its centre
        Vector3 forward;  // expected facing at angle 0
        const char* why;
    };
    // The offsets lie off the 0.02 grid on purpose: 0.031 is 1.55 steps and 0.07 is 3.5, so a
    // preview left at the aimed point would fail the grid check.
    const Case cases[] = {
        {Vector3::up, {0.031f, 0, -0.05f}, Vector3::right, "top face: the block's up is the normal, its right leads"},
        {Vector3::forward, {0.07f, 0.11f, 0}, Vector3::up, "front face: the block's up leads"},
        {Vector3::left, {0, -0.03f, 0.09f}, Vector3::up, "side face"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A cell's face lies 0.25 from its centre; the offset then slides the point along that
        // face.
        const Vector3 point = centre + c.normal * 0.25f + c.offset;
        LookAt(point, c.normal);
        gizmo.AlignToSurface();
        ASSERT_TRUE(tiles->PreviewObject->activeSelf());
        EXPECT_EQ(gizmo.Target.get(), item);
        const Transform* p = tiles->PreviewObject->transform();
        EXPECT_LT((p->up() - c.normal).magnitude(), 1e-4f);
        EXPECT_LT((p->forward() - c.forward).magnitude(), 1e-4f);
        // The grid belongs to the item, not to the world, so the position is taken into the item's
        // local space before its steps are counted.
        const Vector3 local = item->InverseTransformPoint(p->position());
        for (float v : {local.x, local.y, local.z}) {
            // A coordinate of 0.04 gives 2 steps and passes; 0.031 gives 1.55, which is 0.45 from
            // the nearest whole number, and fails.
            const float steps = v / 0.02f;
            EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "on the 0.02 grid: " << v;
        }
        // 0.01 off the face, to the nearest grid line.
        EXPECT_NEAR(Vector3::Dot(p->position() - point, c.normal), 0.01f, 0.011f);
    }
    // Turned by the angle about the normal.
    LookAt(centre + Vector3::up * 0.25f, Vector3::up);
    // Set only after the loop, because the cases above expect the facing at angle 0. The expected
    // direction is the top face's leading axis, right, turned by 90 degrees about the normal.
    gizmo.Angle = 90;
    gizmo.AlignToSurface();
    EXPECT_LT((tiles->PreviewObject->transform()->forward() - Quaternion::AngleAxis(90, Vector3::up) * Vector3::right).magnitude(),
              1e-4f);
    // Nothing under the view: hidden, no target.
    camera->SetPositionAndRotation({30, 30, 30}, Quaternion::LookRotation(Vector3::up));
    // The gizmo still holds the block from the previous aim, so this also shows that a miss clears
    // the old target.
    gizmo.AlignToSurface();
    EXPECT_FALSE(tiles->PreviewObject->activeSelf());
    EXPECT_EQ(gizmo.Target.get(), nullptr);
}

TEST_F(HandTools, DecorationsJoinTheirBlockAnnouncedAndMayOverlap) {
    auto tiles = Decorations();
    // Declared before the subscription whose listener writes into it, so it is destroyed after
    // that subscription. The listener stores copies of the arguments for the checks further down.
    std::vector<DecorationEventArgs> created;
    Subscription s = EventBus::AddListener("DecorationCreated", [&](const EventArgs& e) {
        created.push_back(*e.As<DecorationEventArgs>());
    });
    auto* item = blockItem->GetComponent<MultiBlock>();
    const Vector3 top = item->Blocks[0]->transform()->position() + Vector3::up * 0.25f;
    LookAt(top, Vector3::up);
    tiles->Enter("");
    tiles->FixedTick();
    tiles->Use();
    EXPECT_TRUE(created.empty()) << "nothing within 0.1 s of taking the tile";
    // Six steps carry the clock past the 0.1 s that the tool waits after Enter.
    Steps(6);
    // The camera does not move between the two rounds. The gizmo's mask leaves out the
    // decorations' layer, so the second aim passes through the first tile and lands on the same
    // spot of the block.
    for (int i = 0; i < 2; ++i) {
        tiles->FixedTick();
        tiles->Use();
    }
    ASSERT_EQ(created.size(), 2u) << "the second overlaps the first: allowed";
    ASSERT_EQ(item->Decorations.size(), 2u);
    const Decoration* d = item->Decorations[0].get();
    EXPECT_EQ(d->MultiBlock.get(), item);
    EXPECT_EQ(d->transform()->parent(), blockItem->transform());
    EXPECT_EQ(created[0].MultiblockGuid, item->GUID.ToString());
    EXPECT_EQ(created[0].DecorationGuid, d->GUID.ToString());
    EXPECT_NE(created[0].DecorationGuid, created[1].DecorationGuid);
    EXPECT_EQ(created[0].ItemType, ItemType::SquareTile);
    // The announced pose is relative to the block item, which is the tile's parent, and so equals
    // the tile's local pose.
    EXPECT_EQ(created[0].RelativePosition, d->transform()->localPosition());
    EXPECT_EQ(created[0].RelativeRotation, d->transform()->localRotation());

    // A busy Root takes none.
    root->IsSeparating = true;
    tiles->FixedTick();
    tiles->Use();
    EXPECT_EQ(created.size(), 2u);
    // Cleared again so that the Root does not stay marked as busy when the test ends.
    root->IsSeparating = false;
}

TEST_F(HandTools, TheBearingToolPutsABearingOnAFreeFace) {
    BearingHandTool tool;
    GameObject* preview = GameObject::Create("BearingPreview");
    preview->SetActive(false);
    tool.PreviewObject = preview;
    tool.PreviewControl = std::make_unique<BearingPlacementPreview>();
    tool.PreviewControl->CameraTransform = camera;
    tool.PreviewControl->PreviewObject = preview;
    int disabled = 0;
    std::vector<PreviewPositionArgs> shown;
    std::vector<BearingNetworkArgs> created;
    Subscription a = EventBus::AddListener("PreviewDisable", [&](const EventArgs&) { ++disabled; });
    Subscription b = EventBus::AddListener("PreviewPosition", [&](const EventArgs& e) { shown.push_back(*e.As<PreviewPositionArgs>()); });
    Subscription c = EventBus::AddListener("BearingCreated", [&](const EventArgs& e) { created.push_back(*e.As<BearingNetworkArgs>()); });

    auto* item = blockItem->GetComponent<MultiBlock>();
    Block* cell = item->Blocks[0].get();
    const Vector3 centre = cell->transform()->position();
    // Aimed 0.1 and 0.05 away from the middle of the right face. The preview must still sit at the
    // face's centre, so the check below tells snapping to the cell from following the hit point.
    LookAt(centre + Vector3::right * 0.25f + Vector3(0, 0.1f, 0.05f), Vector3::right);
    tool.FixedTick();
    ASSERT_TRUE(preview->activeSelf());
    EXPECT_LT((preview->transform()->position() - (centre + Vector3::right * 0.25f)).magnitude(), 1e-4f)
        << "at the cell + 0.25 x normal";
    EXPECT_LT((preview->transform()->forward() - Vector3::right).magnitude(), 1e-4f);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Target, cell->transform());

    tool.Use();
    ASSERT_EQ(created.size(), 1u);
    GameObject* bearingObject = cell->GetBearingBySide(BlockSide::Right);
    ASSERT_NE(bearingObject, nullptr);
    EXPECT_EQ(created[0].Side, BlockSide::Right);
    EXPECT_EQ(created[0].MultiblockGuid, item->GUID.ToString());
    EXPECT_EQ(created[0].BlockIndex, cell->Index);
    EXPECT_EQ(created[0].Position, bearingObject->transform()->localPosition());
    // The event carries the GUID of the Connection inside the bearing, so that component is looked
    // up to compare the two.
    const Connection* point = bearingObject->GetComponentInChildren<Connection>(true);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(created[0].ConnectionGuid, point->GUID.ToString());
    EXPECT_FALSE(preview->activeSelf()) << "hidden until the next step aims again";

    // The same face is taken now: no preview, "PreviewDisable" every step.
    const int before = disabled;
    tool.FixedTick();
    tool.FixedTick();
    EXPECT_FALSE(preview->activeSelf());
    // Two ticks add two events: the tool repeats the announcement on each step without a valid
    // face, not just when the preview first goes away.
    EXPECT_EQ(disabled, before + 2);
    // With the preview hidden Use places nothing, so the count stays at 1.
    tool.Use();
    EXPECT_EQ(created.size(), 1u);

    // A face with a block in front of it has no room either.
    Place(*root, ItemType::WoodBlock, {0, 1, 0});
    LookAt(centre + Vector3::forward * 0.25f, Vector3::forward);
    // The preview has to be visible before the suspension is aimed at; otherwise a preview that
    // stays could not be told from one that was never shown. That is why the next check is an
    // ASSERT.
    tool.FixedTick();
    ASSERT_TRUE(preview->activeSelf()) << "the front face is free";
    GameObject* suspension = Place(*root, ItemType::Suspension, {4, 0, 0});
    ASSERT_NE(suspension, nullptr);
    const Vector3 sCentre = suspension->transform()->position();
    camera->SetPositionAndRotation(sCentre + Vector3::up * 2, Quaternion::LookRotation(Vector3::down));
    tool.FixedTick();
    EXPECT_TRUE(preview->activeSelf()) << "aimed at a suspension: the last preview stays";
}

// The paint ray's target decides the paint and its announcement; each clears the painted item's hash.
TEST_F(HandTools, PaintFindsItsTargetAndAnnouncesTheRightPaint) {
    const Color red = *GameConstants::PaintColor(ItemType::PaintBrightRed);
    PaintTool tool;
    tool.Colour = red;
    tool.CameraTransform = camera;
    std::vector<std::string> events;
    std::vector<Subscription> subs;
    // The name is captured by value because the loop variable is gone by the time an event
    // arrives, while the event list is shared by reference. The subscriptions are kept in a vector
    // so that they last for the whole test.
    for (const char* name : {"PaintablePainted", "BearingPainted", "DecorationPainted", "StandardPainted",
                             "ButtonEmissionPainted", "FlashLightsPainted"})
        subs.push_back(EventBus::AddListener(name, [&events, name](const EventArgs&) { events.emplace_back(name); }));

    // A glass block and a paintable cube beside the wood, a bearing on the wood's right face, a tile
    // on its top.
    GameObject* glass = Place(*root, ItemType::GlassBlock, {0, 0, 4});
    GameObject* cube = Place(*root, ItemType::Cube, {0, 0, -4});
    auto* wood = blockItem->GetComponent<MultiBlock>();
    Block* cell = wood->Blocks[0].get();
    // The bearing is put in place directly, not through the bearing tool: it is created as a child
    // of the cell on its right face, and SetBearing then gives it to the cell.
    GameObject* bearing = Instantiate(std::string(ItemRegistrationTable::kBearingTemplatePath), cell->transform(),
                                      cell->transform()->position() + Vector3::right * 0.25f,
                                      Quaternion::LookRotation(Vector3::right, Vector3::up));
    cell->SetBearing(bearing);
    auto tiles = Decorations();
    LookAt(cell->transform()->position() + Vector3::up * 0.25f, Vector3::up);
    tiles->Enter("");
    // Gets past the tile tool's delay after Enter; without it Use would place no tile and the
    // decoration case would have nothing to hit.
    Steps(6);
    tiles->FixedTick();
    tiles->Use();
    ASSERT_EQ(wood->Decorations.size(), 1u);
    Steps(1);

    struct Case {
        Vector3 at, normal;
        MultiBlock* item;
        const char* event;
        const char* why;
    };
    const Vector3 c = cell->transform()->position();
    const Vector3 g = glass->GetComponent<MultiBlock>()->Blocks[0]->transform()->position();
    const Vector3 q = cube->GetComponent<MultiBlock>()->Blocks[0]->transform()->position();
    // The bearing and tile cases name the wood as the item, although bare wood takes no paint
    // itself: painting a part attached to a block has to mark the block that carries it.
    const Case cases[] = {
        {q + Vector3::up * 0.25f, Vector3::up, cube->GetComponent<MultiBlock>(), "PaintablePainted", "a paintable block"},
        {c + Vector3::right * 0.3f, Vector3::right, wood, "BearingPainted", "the bearing face: not PaintablePainted"},
        {c + Vector3::up * 0.27f, Vector3::up, wood, "DecorationPainted", "the tile on top"},
        {g + Vector3::up * 0.25f, Vector3::up, glass->GetComponent<MultiBlock>(), "StandardPainted", "glass"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        events.clear();
        // A value that the paint must overwrite. Finding 0 or more afterwards proves that this
        // item was touched in this round.
        k.item->ModificationTime = -1;
        LookAt(k.at, k.normal);
        Physics::SyncTransforms();
        tool.Use();
        // Comparing the whole list demands exactly one event, so a paint that also raised a second
        // kind would fail.
        EXPECT_EQ(events, std::vector<std::string>{k.event});
        EXPECT_GE(k.item->ModificationTime, 0.0f) << "its hash was cleared";
    }
    // Nothing paintable under the view (bare wood, or nothing at all): no paint, no event.
    events.clear();
    LookAt(c + Vector3::forward * 0.25f, Vector3::forward);
    tool.Use();
    camera->SetPositionAndRotation({30, 30, 30}, Quaternion::LookRotation(Vector3::up));
    tool.Use();
    EXPECT_TRUE(events.empty());

    // A push button's glow: the colour it shows when pressed; its state stays.
    GameObject* buttonItem = Place(*root, ItemType::PushButton, {4, 0, 0});
    auto* button = DeviceOf<PushButton>(*buttonItem);
    auto* glow = DeviceOf<ButtonEmissionPainter>(*buttonItem);
    ASSERT_NE(glow, nullptr);
    // Switched on before painting, so that a paint which reset the button would be seen in the
    // last check.
    button->SetIsOn(true);
    events.clear();
    // Called directly with the painter, with no camera or ray involved. The colour must arrive in
    // the button's own EmissionOnColor, not just in the painter.
    PaintTool::PaintButtonEmission(*glow, red);
    EXPECT_EQ(events, std::vector<std::string>{"ButtonEmissionPainted"});
    EXPECT_EQ(button->EmissionOnColor, red);
    EXPECT_TRUE(button->IsOn());
}

}  // namespace
