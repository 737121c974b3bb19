/*
 * Runs the gravity tool, potato gun, paint tool and drag gizmo in small scenes built in code, and
 * reads the results from transforms, flags, pool size and events. The two fixtures extend
 * DeviceScene: SetUp wires a tool's public fields by hand, a test calls the tool or sends an
 * EventBus event, and Steps advances the scene before positions are read. A step lasts 0.02 s, so
 * 50 steps make one second in the rate checks. HandMode is static and outlives a fixture, so the
 * test that changes it also puts it back.
 */
#include "tests/blocks/DeviceScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/services/GameConstants.h"
#include "blocks/guns/Potato.h"
#include "blocks/guns/PotatoPool.h"
#include "blocks/lights/FlashLights.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/RootChunkMap.h"
#include "core/build/BuildController.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/components/TransformHack.h"
#include "core/events/PotatoCreatedEventArgs.h"
#include "core/events/ToolChangedArgs.h"
#include "core/tools/GravityTool.h"
#include "core/tools/HammerTool.h"
#include "core/world/SoundsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "core/tools/DragPlaceTool.h"
#include "player/BlockPlacementTool.h"
#include "player/RotationGizmo.h"
#include "player/EmptyHandTool.h"
#include "player/GravityToolGUI.h"
#include "player/PaintTool.h"
#include "player/PotatoGunHandTool.h"
#include "player/PotatoGunModeButton.h"
#include "player/RotateButtons.h"

namespace {

// A dynamic machine without gravity: a wooden block with a bearing on its right face, held by a
// gravity tool; the panel of the gravity tool's buttons.
class Held : public DeviceScene {
protected:
    // The order matters: the bearing is set on the cell before the lift, and one step runs before
    // LiftMachine because the machine's TransformHack exists only after its Root has started.
    // Tests therefore begin with a machine that is already held and has finished rising.
    void SetUp() override {
        DeviceScene::SetUp();
        camera = GameObject::Create("Camera")->transform();
        camera->SetPositionAndRotation({0, 2, -4}, Quaternion::identity);
        machine = MakeRoot({0, 2, 0}, false, false);
        GameObject* wood = Place(*machine, ItemType::WoodBlock, {0, 0, 0});
        cell = wood->GetComponent<MultiBlock>()->Blocks[0].get();
        // The bearing sits a quarter unit to the right of the cell's centre and its forward axis
        // points right, out of the face that the wheel is later attached to.
        GameObject* bearing =
            Instantiate(std::string(ItemRegistrationTable::kBearingTemplatePath), cell->transform(),
                        cell->transform()->position() + Vector3::right * 0.25f, Quaternion::LookRotation(Vector3::right));
        cell->SetBearing(bearing);
        tool = std::make_unique<GravityTool>();
        tool->ViewTransform = camera;
        tool->CenterOfMassOfStoppedObjects = GameObject::Create("Pivot")->transform();
        GameObject* panel = GameObject::Create("GravityToolGUI");
        // The panel is inactive while its component is added, so the tool and camera references
        // are in place before it is first shown.
        panel->SetActive(false);
        gui = panel->AddComponent<GravityToolGUI>();
        gui->GravityToolControl = tool.get();
        gui->Camera = camera;
        tool->GuiPanel = panel;
        Steps(1);  // the Root starts: its TransformHack exists
        tool->LiftMachine(*machine->Rigidbody);
        // The tool is a plain object owned by the fixture, so the loop calls Tick itself after
        // each step. Eighty steps give the rise 1.6 s; a test that started earlier would measure
        // the remaining rise along with its own movement.
        for (int i = 0; i < 80; ++i) {  // the rise of one unit ends
            Steps(1);
            tool->Tick();
        }
        Steps(1);
    }
    void TearDown() override {
        // The tool is destroyed before the base teardown runs, while the camera and pivot
        // transforms it points to have not yet been torn down.
        tool.reset();
        DeviceScene::TearDown();
    }
    // Where the held machine is steered to, read from its TransformHack and not from the Root's
    // own transform. Valid only after the first step in SetUp.
    Vector3 Hack() const { return machine->TransformHack->transform()->position(); }

    Transform* camera = nullptr;
    Root* machine = nullptr;
    Block* cell = nullptr;
    std::unique_ptr<GravityTool> tool;
    GravityToolGUI* gui = nullptr;
};

// A part on a bearing gets a Root and a body of its own, so holding the machine's body does not by
// itself hold the wheel. The test checks that attaching adds the new body to the lifted set and
// makes it kinematic, then that one MoveLifted call shifts it too.
TEST_F(Held, AWheelPutOnABearingOfAHeldMachineIsCarriedWithIt) {
    ASSERT_TRUE(tool->IsLifting());
    GameObject* wheel = Instantiate(ItemTemplates::PathOf(ItemType::Wheel), nullptr,
                                    cell->transform()->position() + Vector3::right * 0.75f, Quaternion::identity);
    auto* item = wheel->GetComponent<MultiBlock>();
    BlockPlacementTool::AttachToBearing(*cell, *item, BlockSide::Right, true, "", 0, "", {});
    Root* wheelRoot = item->Root.get();
    ASSERT_NE(wheelRoot, machine);
    ASSERT_TRUE(wheelRoot->Rigidbody);
    EXPECT_TRUE(tool->IsLifted(wheelRoot->Rigidbody.get()));
    EXPECT_TRUE(wheelRoot->Rigidbody->isKinematic());
    Steps(1);
    // The start is read one step after attaching, so settling from the attachment is not counted
    // as part of the one-unit move.
    const Vector3 before = wheelRoot->transform()->position();
    tool->MoveLifted({0, 0, 1});
    Steps(3);
    EXPECT_NEAR(wheelRoot->transform()->position().z - before.z, 1.0f, 0.05f) << "moved with the machine";
}

// Tick is not called here: the movement comes from the panel's own component as the scene steps,
// for as long as a button flag stays set.
TEST_F(Held, ThePanelMovesAndTurnsWhatIsHeldWhileItsButtonsAreHeld) {
    gui->gameObject()->SetActive(true);
    Vector3 start = Hack();
    gui->UpPointerDown();
    Steps(50);  // 1 s
    EXPECT_NEAR(Hack().y - start.y, 1.0f, 1e-3f) << "up 1 s lifts 1 unit";
    // Up is still held when Down is pressed. If either one won, 25 steps at 1 unit a second would
    // move the machine by half a unit, far beyond the tolerance.
    gui->DownPointDown();
    start = Hack();
    Steps(25);
    EXPECT_NEAR((Hack() - start).magnitude(), 0.0f, 1e-4f) << "up and down cancel";
    gui->UpPointerUp();
    gui->DownPointerUp();

    // The build interface's clockwise button turns about the view direction at -5 degrees a second.
    const Quaternion was = machine->TransformHack->transform()->rotation();
    EventBus::DispatchEvent("RotateCWDown");
    Steps(50);
    EventBus::DispatchEvent("RotateCWUp");
    // Multiplying the new rotation by the inverse of the old one on the right gives the turn in
    // world space, which is what can be compared with an axis taken from the camera. One second at
    // -5 degrees a second makes -5 degrees.
    const Quaternion turn = machine->TransformHack->transform()->rotation() * Quaternion::Inverse(was);
    EXPECT_LT(Quaternion::Angle(turn, Quaternion::AngleAxis(-5, camera->forward())), 0.05f);

    // Hiding the panel while a button is held stops at once.
    gui->RightPointerDown();
    Steps(5);
    // No pointer-up is sent, so hiding the panel has to clear the flag itself; otherwise the
    // machine would drift on when the panel is shown again.
    gui->gameObject()->SetActive(false);
    EXPECT_FALSE(gui->Right);
    start = Hack();
    Steps(10);
    EXPECT_NEAR((Hack() - start).magnitude(), 0.0f, 1e-4f);
    gui->gameObject()->SetActive(true);
    EventBus::DispatchEvent("RotateCCWDown");
    EXPECT_TRUE(gui->RotateCCW) << "listening again once shown";
}

// The potato gun in hand, the scene's pool, a sounds pool.
class Fired : public DeviceScene {
protected:
    void SetUp() override {
        DeviceScene::SetUp();
        GameObject::Create("Sounds")->AddComponent<SoundsManager>();
        pool = GameObject::Create("PotatoPool")->AddComponent<PotatoPool>();
        pool->PotatoTemplate = Resources::Load(PotatoPool::kTemplatePath);
        GameObject* gun = GameObject::Create("Gun");
        // The gun starts hidden, so the test can tell that Enter is what shows it.
        gun->SetActive(false);
        auto* animator = gun->AddComponent<Animator>();
        animator->AddState({"Idle", 0.0f, false, "", {}});
        animator->AddState({"Shoot", 0.3f, false, "Idle", {}});
        muzzle = GameObject::Create("Muzzle", gun->transform())->transform();
        // The 30 degree yaw keeps the muzzle off the world axes. Its forward is about (0.5, 0,
        // 0.866), so a shot at 50 m/s has a velocity near (25, 0, 43.3), and one fired along world
        // z would fail.
        muzzle->SetPositionAndRotation({0, 5, 0}, Quaternion::Euler(0, 30, 0));
        GameObject* effect = GameObject::Create("MuzzleEffect", gun->transform());
        hand.GunModel = gun;
        hand.Muzzle = muzzle;
        hand.MuzzleEffect = effect;
        hand.Animator = animator;
        hand.ShootSound = AudioClip::CreateSilent("shot", 4410, 1, 44100);
        hand.Audio = GameObject::Create("Audio")->AddComponent<AudioSource>();
        Steps(1);
    }

    PotatoPool* pool = nullptr;
    Transform* muzzle = nullptr;
    PotatoGunHandTool hand;
};

TEST_F(Fired, TheHandGunFiresAPooledPotatoAlongItsMuzzle) {
    std::vector<PotatoCreatedEventArgs> shots;
    // The callback writes into shots by reference. The handle is declared after the vector and is
    // therefore destroyed before it.
    Subscription s = EventBus::AddListener("PotatoCreated", [&](const EventArgs& e) { shots.push_back(*e.As<PotatoCreatedEventArgs>()); });
    hand.Enter("");
    EXPECT_TRUE(hand.GunModel->activeSelf());
    // Ten shots sample the pitch, which may lie anywhere from 0.9 to 1.1. No step runs between
    // them, so each Use call has to fire without waiting for time to pass.
    for (int i = 0; i < 10; ++i) {
        hand.Use();
        const float pitch = hand.Audio->pitch();
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.1f);
    }
    ASSERT_EQ(shots.size(), 10u);
    EXPECT_EQ(shots[0].Position, muzzle->position());
    EXPECT_LT((shots[0].Velocity - muzzle->forward() * 50.0f).magnitude(), 1e-3f) << "50 m/s along the muzzle";
    EXPECT_TRUE(hand.MuzzleEffect->activeSelf());
    hand.Exit();
    EXPECT_FALSE(hand.GunModel->activeSelf());
    EXPECT_FALSE(hand.MuzzleEffect->activeSelf());
}

// The limit applies to what the pool keeps, not to what it hands out: all 25 requests yield a
// body, and after all are returned 21 are kept and the other four are not.
TEST_F(Fired, PotatoesComeBackToAPoolOfAtMost21AndAMissReturnsAfter10Seconds) {
    std::vector<Rigidbody*> fired;
    for (int i = 0; i < 25; ++i) fired.push_back(pool->Create({float(i) * 2, 50, 0}, Quaternion::identity));
    for (Rigidbody* body : fired) {
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->GetComponent<Potato>()->Local);
    }
    for (Rigidbody* body : fired) body->GetComponent<Potato>()->ReturnToPool();
    EXPECT_EQ(pool->Pool.size(), 21u) << "Max + 1";

    // One shot into the sky: back in the pool after its lifetime.
    muzzle->SetPositionAndRotation({0, 100, 0}, Quaternion::LookRotation(Vector3::up));
    hand.Use();
    // Counted after the shot, so the fired potato is already out and there is room for its return.
    // A full pool would not grow, and the last check would fail.
    const size_t pooled = pool->Pool.size();
    // The two waits end at about 9.5 s and 10.5 s, on either side of the 10 s lifetime. The
    // half-second margins absorb a step lost when the division is truncated to int.
    Steps(static_cast<int>(9.5f / kStep));
    EXPECT_EQ(pool->Pool.size(), pooled);
    Steps(static_cast<int>(1.0f / kStep));
    EXPECT_EQ(pool->Pool.size(), pooled + 1);
}

TEST_F(Fired, TheModeButtonChoosesBetweenTheHandGunAndThePlaceableGun) {
    GameObject* controllerObject = GameObject::Create("BuildController");
    auto* controller = controllerObject->AddComponent<BuildController>();
    auto handGun = std::make_shared<PotatoGunHandTool>();
    auto empty = std::make_shared<EmptyHandTool>();
    ASSERT_TRUE(controller->SetupTool(ItemType::PotatoGunTool, handGun));
    // An EmptyHandTool is enough for the placeable gun, because the test reads only which item is
    // selected and never uses the tool.
    ASSERT_TRUE(controller->SetupTool(ItemType::PotatoGun, std::make_shared<EmptyHandTool>()));
    ASSERT_TRUE(controller->SetupTool(ItemType::Nothing, empty));
    GameObject* ui = GameObject::Create("ModeButton");
    // The button object stays inactive until its fields and HandMode are set, so it first wakes
    // with everything it needs.
    ui->SetActive(false);
    auto* mode = ui->AddComponent<PotatoGunModeButton>();
    mode->Button = GameObject::Create("Button");
    mode->ButtonImage = mode->Button->AddComponent<Image>();
    auto picture = std::make_shared<Texture2D>(4, 4);
    mode->Hand = Sprite::Create(picture, Rect{0, 0, 4, 4});
    // Both sprites share one texture but are separate objects with different rectangles, which
    // lets the sprite comparisons below tell the two modes apart.
    mode->Place = Sprite::Create(picture, Rect{0, 0, 2, 2});
    mode->BuildController = controller;
    PotatoGunHandTool::HandMode = true;
    ui->SetActive(true);

    controller->Change(ItemType::PotatoGun, true);
    EXPECT_EQ(controller->SelectedTool(), ItemType::PotatoGunTool) << "hand mode turns the placeable gun into the hand gun";
    EXPECT_TRUE(mode->Button->activeSelf());
    EXPECT_EQ(mode->ButtonImage->sprite(), mode->Hand);
    // One click has to do three things at once: flip the static mode, switch the selected item to
    // the placeable gun and swap the picture.
    mode->OnButtonClicked();
    EXPECT_FALSE(PotatoGunHandTool::HandMode);
    EXPECT_EQ(controller->SelectedTool(), ItemType::PotatoGun);
    EXPECT_EQ(mode->ButtonImage->sprite(), mode->Place);
    controller->Change(ItemType::Nothing, true);
    EXPECT_FALSE(mode->Button->activeSelf()) << "any other item hides it";
    PotatoGunHandTool::HandMode = false;
}

TEST_F(Fired, FlashLightsArePaintedThroughTheirItemWithOneSound) {
    Root* root = MakeRoot({0, 2, 0}, false, true);
    GameObject* lights = Place(*root, ItemType::FlashLights, {0, 0, 0});
    auto* device = DeviceOf<FlashLights>(*lights);
    ASSERT_NE(device, nullptr);
    Transform* camera = GameObject::Create("Camera")->transform();
    const Vector3 at = lights->GetComponent<MultiBlock>()->Blocks[0]->transform()->position();
    // Two units behind the block with no rotation, the camera looks along +z straight at it, so
    // the paint tool's aim meets the lights.
    camera->SetPositionAndRotation(at + Vector3::back * 2, Quaternion::identity);
    PaintTool paint;
    paint.Colour = *GameConstants::PaintColor(ItemType::PaintOrange);
    paint.CameraTransform = camera;
    paint.Audio = GameObject::Create("Audio")->AddComponent<AudioSource>();
    paint.PaintSound = AudioClip::CreateSilent("paint", 4410, 1, 44100);
    int painted = 0, other = 0;
    Subscription a = EventBus::AddListener("FlashLightsPainted", [&](const EventArgs&) { ++painted; });
    // Counts the general paint event, which must stay at zero: the lights announce painting
    // through their own event, and sending both would report one stroke twice.
    Subscription b = EventBus::AddListener("PaintablePainted", [&](const EventArgs&) { ++other; });
    Steps(1);
    paint.Use();
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(device->Color(), paint.Colour);
    EXPECT_TRUE(paint.Audio->isPlaying());
    EXPECT_EQ(paint.Audio->clip(), paint.PaintSound);
}

// The rotate buttons show for the drag and gravity tools; the hammer hides them.
TEST(RotateButtonsTools, TheHammerHidesAndTheGravityToolShows) {
    GravityTool gravity;
    HammerTool hammer;
    EXPECT_TRUE(RotateButtons::Turns(&gravity));
    EXPECT_FALSE(RotateButtons::Turns(&hammer));
    EXPECT_FALSE(RotateButtons::Turns(nullptr));
}

}  // namespace

namespace {

// The drag tool's row gizmo: the marker's plane faces the camera; a plane seen edge-on or met only
// behind the camera hides the box and the arrow; a row spans at most 16 cells along any axis.
TEST(RowGizmo, TheDragBoxFollowsTheViewOnTheMarkersPlaneAndStopsAt16Cells) {
    // This test has no fixture, so it resets the engine itself, here to start from an empty scene
    // and at the end to leave nothing for the next test.
    Engine::Reset();
    DragPlaceTool tool;
    tool.StartMarker = GameObject::Create("StartMarker")->transform();
    tool.DragPreview = GameObject::Create("DragPreview");
    tool.DragArrow = GameObject::Create("DragArrow");
    RotationGizmo gizmo;
    gizmo.Owner = &tool;
    Transform* camera = GameObject::Create("Camera")->transform();
    gizmo.CameraTransform = camera;
    const auto shown = [&] { return tool.DragPreview->activeSelf() && tool.DragArrow->activeSelf(); };
    struct Case {
        Vector3 from, look;
        bool shown;
        // Each cell adds 0.5 to the scale: two cells give 1.0 and sixteen give 8.0, so a view 40
        // units away is cut to 8. Not read for hidden cases.
        float extentX;  // the box's local scale along x when shown
        const char* why;
    };
    const Case cases[] = {
        {{1.1f, 3, 0.1f}, {0, -1, 0}, true, 1.0f, "looking down 1.1 along x: offset 1, two cells"},
        {{-1.1f, -3, 0.1f}, {0, 1, 0}, true, 1.0f, "from below the plane faces the camera too"},
        {{40, 3, 0}, {0, -1, 0}, true, 8.0f, "40 along x: 16 cells"},
        {{-40, 3, 0}, {0, -1, 0}, true, 8.0f, "and 16 the other way"},
        {{0, 0, -3}, {0, 0, 1}, false, 0, "the plane edge-on"},
        {{0, 3, 0}, {0, 1, 0}, false, 0, "the plane only behind the camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // When looking straight up or down, Vector3::up is parallel to the view and cannot fix the
        // roll, so forward serves as the up hint for those cases.
        camera->SetPositionAndRotation(c.from, Quaternion::LookRotation(c.look, std::fabs(c.look.y) > 0.5f ? Vector3::forward : Vector3::up));
        // The preview starts in the opposite state to the expected one, so a shown case passes
        // only if UpdateDrag switches it on.
        tool.DragPreview->SetActive(!c.shown);
        gizmo.UpdateDrag();
        EXPECT_EQ(shown(), c.shown);
        if (c.shown) {
            // Compared without its sign, so a row dragged towards negative x can share the same
            // expected size as its mirror image.
            EXPECT_NEAR(std::fabs(tool.DragPreview->transform()->localScale().x), c.extentX, 1e-4f);
        }
    }
    Engine::Reset();
}

}  // namespace
