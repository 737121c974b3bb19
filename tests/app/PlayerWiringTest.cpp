/*
 * Drives the player through injected keys, mouse motion and touches, and checks that the
 * separately built parts act on each other. Some tests load the whole build scene, others put
 * together only the objects they need. Templates must be registered before anything is built from
 * them, and a saved level must be set before the scene loads. After that, time moves only through
 * engine steps of 0.02 seconds, so a number of steps is also a length of time: 50 make one second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/BuildScene.h"
#include "app/DependencyInjector.h"
#include "app/ProjManager.h"
#include "app/UIEventController.h"
#include "app/services/ItemType.h"
#include "core/build/BuildController.h"
#include "core/templates/ItemTemplates.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"
#include "online/replication/OnlinePlayPlayersManager.h"
#include "player/PlayerDevices.h"
#include "player/PlayerLayers.h"
#include "player/PlayerRig.h"
#include "player/cameras/CameraController.h"
#include "player/character/FirstPersonController.h"
#include "player/input/SmartInputManager.h"
#include "player/touch/EventListener.h"
#include "saves/SaveManager.h"

namespace {

// Empties the engine and the input settings on both sides of each test, so neither objects nor key
// bindings pass from one to the next.
class PlayerWiring : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        InputSettings::Clear();
        // Matches the frame length used by Steps, so physics and frames advance at the same pace.
        Time::SetFixedDeltaTime(0.02f);
    }
    void TearDown() override {
        // The save manager outlives the scene, and a flag left on would make the next test's scene
        // restore this level.
        SaveManager::Instance().LoadAfterScene = false;
        SaveManager::Instance().LoadedSave = LevelSave{};
        Engine::Reset();
        InputSettings::Clear();
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(0.02f);
    }
};

// The controller must stay off until the saved position is applied; otherwise it would move the
// body from the spawn point first.
TEST_F(PlayerWiring, ARestoredLevelPlacesTheBodyBeforeTheControllerRuns) {
    SaveManager& saves = SaveManager::Instance();
    saves.LoadedSave = LevelSave{};
    saves.LoadedSave.PlayerPosition = {3, 2, 40};
    saves.LoadedSave.PlayerRotation = Quaternion::Euler(0, 90, 0);
    saves.LoadAfterScene = true;
    BuildScene::Register();
    ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
    auto* fpc = GameObject::FindObjectOfType<FirstPersonController>();
    ASSERT_NE(fpc, nullptr);
    // Read before the first step, as the place the body has to keep until the restore.
    const Vector3 built = fpc->transform()->position();
    bool enabledSeen = false;
    for (int i = 0; i < 20 && !enabledSeen; ++i) {
        Steps(1);
        if (fpc->enabled()) {
            enabledSeen = true;
            // Only x and z are compared, because with the controller on the body may already be
            // falling.
            EXPECT_NEAR(fpc->transform()->position().x, 3.0f, 1e-3f);
            EXPECT_NEAR(fpc->transform()->position().z, 40.0f, 1e-3f);
        } else {
            EXPECT_EQ(fpc->transform()->position(), built) << "nothing moves the body before it is placed";
        }
    }
    ASSERT_TRUE(enabledSeen);
    Steps(2);
    // The turn about the vertical axis is kept in x and the pitch in y, so the saved Euler y of 90
    // shows up in x.
    EXPECT_NEAR(fpc->lookRotation.x, 90.0f, 1e-3f);  // the view starts where the save looked
}

TEST_F(PlayerWiring, TheCompositionWiresInputAndTheCrouchIcon) {
    BuildScene::Register();
    ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    auto* input = GameObject::FindObjectOfType<SmartInputManager>();
    auto* fpc = GameObject::FindObjectOfType<FirstPersonController>();
    ASSERT_TRUE(injector && input && fpc);
    EXPECT_EQ(input->m_BuildController.get(), injector->BuildController.get());
    EXPECT_TRUE(Camera::main()->transform()->IsChildOf(fpc->transform()));
    ASSERT_TRUE(injector->CrouchButtonImage);
    auto picture = std::make_shared<Texture2D>(4, 4);
    // The two sprites are separate objects on one texture, which is enough for the checks below to
    // tell them apart.
    injector->CrouchIcon = Sprite::Create(picture, Rect{0, 0, 4, 4});
    injector->StandUpIcon = Sprite::Create(picture, Rect{0, 0, 2, 2});
    // Gives the body 0.8 seconds to be enabled and to come to rest on the ground, the state the
    // crouch checks start from.
    Steps(40);
    ASSERT_TRUE(fpc->enabled());
    ASSERT_TRUE(fpc->isGrounded());
    fpc->ToggleCrouch();
    // The button shows what the next press will do, so a crouching player sees the icon for
    // standing up.
    EXPECT_EQ(injector->CrouchButtonImage->sprite(), injector->StandUpIcon);
    // Leaves 1.2 seconds for the crouch to finish before it is toggled back.
    Steps(60);
    fpc->ToggleCrouch();
    EXPECT_EQ(injector->CrouchButtonImage->sprite(), injector->CrouchIcon);

    // The on-screen build buttons by their action names.
    const ItemType before = injector->BuildController->SelectedTool();
    TouchControls::Find("Change")->SetHeld(true);
    // Holding the control has no effect until the input is polled in a step. The check asks only
    // that the tool is another one, not which.
    Steps(2);
    EXPECT_NE(injector->BuildController->SelectedTool(), before);
}

TEST_F(PlayerWiring, TheLocalPlayerIsToldToThePlayersRegistry) {
    // Has to exist before the rig is built. No step is run in this test, so the registration must
    // happen within Build itself.
    auto* players = GameObject::Create("Players")->AddComponent<OnlinePlayPlayersManager>();
    PlayerRig::RegisterTemplates();
    const PlayerRig rig = PlayerRig::Build({0, 1, 0});
    ASSERT_NE(players->GetLocalPlayer(), nullptr);
    EXPECT_EQ(players->GetLocalPlayer()->name(), "man-construction-worker");
    EXPECT_EQ(players->GetLocalParentObject(), rig.Root->transform());
}

// Looking down, the first-person view shows the ground and the tool in hand, not the inside of
// the own character's model.
TEST_F(PlayerWiring, TheFirstPersonViewLeavesOutTheOwnBodyButNotTheHand) {
    // The body is left out by its layer and not by switching its renderers off, because another
    // camera still has to show it.
    BuildScene::Register();
    ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
    Steps(2);
    auto* fpc = GameObject::FindObjectOfType<FirstPersonController>();
    ASSERT_TRUE(fpc && fpc->Animator.get());
    // The character model is the player's child that holds its animator.
    Transform* body = fpc->Animator.get()->transform();
    while (body->parent() && body->parent() != fpc->transform()) body = body->parent();
    const Camera* view = Camera::main();
    ASSERT_NE(view, nullptr);
    // The culling mask has one bit for each layer, and an object is drawn when the bit of its
    // layer is set. For layer 3 that is (mask >> 3) & 1.
    auto drawn = [&](const GameObject& go) { return ((unsigned(view->cullingMask) >> unsigned(go.layer())) & 1u) != 0; };
    const std::vector<Renderer*> parts = body->gameObject()->GetComponentsInChildren<Renderer>(true);
    // With no renderers the loop below would pass without having checked anything.
    ASSERT_FALSE(parts.empty());
    for (const Renderer* r : parts) {
        EXPECT_FALSE(drawn(*r->gameObject())) << r->gameObject()->name();
        EXPECT_TRUE(r->enabled()) << r->gameObject()->name() << ": the seat's following camera shows the whole character";
    }
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>(true);
    ASSERT_TRUE(injector && injector->PotatoGunHand.get());
    EXPECT_TRUE(drawn(*injector->PotatoGunHand.get())) << "the tools in hand stay in view";
    EXPECT_TRUE(drawn(*injector->PaintModel.get()));
}

TEST_F(PlayerWiring, APlacedLadderIsClimbed) {
    // The ladder is instantiated by its template path and the rig is built from templates, so all
    // three registrations come first.
    PlayerDevices::RegisterAll();
    ItemTemplates::RegisterAll();
    PlayerRig::RegisterTemplates();
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 high and centred at -0.5, which puts its top at height 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    // The centres run from 0.25 to 3.75 in steps of 0.5, so neighbouring pieces follow on without
    // a gap in the spacing.
    for (int i = 0; i < 8; ++i) {  // a column of ladder cells against a wall
        GameObject* ladder = Instantiate(ItemTemplates::PathOf(ItemType::Ladder));
        ASSERT_NE(ladder, nullptr);
        ladder->SetActive(true);
        ladder->transform()->SetPosition({0, 0.25f + 0.5f * i, 2.0f});
    }
    GameObject* wall = GameObject::Create("Wall");
    // The wall is 0.5 deep, so its near face is at 2.6 - 0.25 = 2.35, just behind the ladder at 2.
    wall->transform()->SetPosition({0, 2, 2.6f});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.5f});
    // The building tools' rays aim at the rails, not at the climbing volume around them.
    RaycastHit aim;
    ASSERT_TRUE(Physics::Raycast({0, 0.3f, 0}, Vector3::forward, aim, 10.0f));
    EXPECT_NE(aim.collider()->gameObject()->name(), "LadderTrigger");
    // The ray starts at z 0 and the ladder stands at 2. A hit on the climbing volume in front of
    // the rails would come out shorter.
    EXPECT_GT(aim.distance, 1.9f);
    // Built only after the ray test, whose ray starts at this same spot and could otherwise meet
    // the player's own colliders.
    const PlayerRig rig = PlayerRig::Build({0, 0.05f, 0});
    Steps(10);
    InputInjector::KeyDown(KeyCode::W);
    // Eight pieces, one trigger each: leaving a piece for the next keeps the climb going.
    float highest = 0;
    int climbingSteps = 0;
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        // Keeps the highest point reached, since the player may step off or drop again before the
        // 120 steps are over.
        highest = std::max(highest, rig.Root->transform()->position().y);
        if (rig.Controller->isClimbing()) ++climbingSteps;
    }
    InputInjector::KeyUp(KeyCode::W);
    EXPECT_GT(highest, 3.0f);
    // More than half of the 2.4 seconds must be spent climbing, so a single jump or a push upwards
    // wouldn't pass.
    EXPECT_GT(climbingSteps, 60);
}

TEST_F(PlayerWiring, TheMapViewPansByOneFingerOnTheDragPlane) {
    GameObject::Create("SeaUICanvas");  // the setup looks for the sea interface when it is made
    GameObject* sea = GameObject::Create("SeaManager");
    auto* setup = sea->AddComponent<ProjManager>();
    GameObject* plane = GameObject::Create("DragPlane");
    // The drag is worked out on this plane, which is found by its layer.
    plane->SetLayer(PlayerLayers::Of(PlayerLayers::CameraDragLayer));
    plane->AddComponent<BoxCollider>()->SetSize({1000, 0.01f, 1000});
    setup->dragPlane = plane->transform();
    setup->cameraRotation = {90, 0, 0};  // straight down
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* controllerObj = GameObject::Create("UIEventController");
    // The panel is created before the controller is added and gets its EventListener from it,
    // which is why the listener is looked up only after a step.
    GameObject* panel = GameObject::Create("dragPanel", controllerObj->transform());
    auto* touch = controllerObj->AddComponent<UIEventController>();
    Steps(1);
    ASSERT_TRUE(CameraController::inst);
    EventListener* l = panel->GetComponent<EventListener>();
    ASSERT_NE(l, nullptr);
    PointerEventData e;
    e.pointerId = 0;
    e.position = {640, 360};
    l->OnPointerDown(e);
    EXPECT_EQ(touch->checkFingerDown(), 1);
    e.delta = {100, 0};
    // The position moves by the same 100 as the delta, from 640 to 740, so the event is consistent
    // whichever of the two is read.
    e.position = {740, 360};
    l->OnDrag(e);
    // The finger goes right, so the camera has to move left for the world to stay under it.
    EXPECT_LT(CameraController::inst->pendingMove().x, -1.0f);  // the world follows the finger
    l->OnPointerUp(e);
    EXPECT_EQ(touch->checkFingerDown(), 0);
}

}  // namespace

namespace {

// The build scene played as a newcomer would: walk, run, jump, crouch, look down at the body,
// push the loose barrel.
TEST_F(PlayerWiring, TheBuildSceneIsWalkedAsANewcomerWould) {
    BuildScene::Register();
    ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
    auto* fpc = GameObject::FindObjectOfType<FirstPersonController>();
    ASSERT_NE(fpc, nullptr);
    Steps(40);
    ASSERT_TRUE(fpc->isGrounded());
    // The key is held for one whole step, because a press and release between two steps could go
    // unnoticed.
    auto press = [](KeyCode k) {
        InputInjector::KeyDown(k);
        Steps(1);
        InputInjector::KeyUp(k);
    };
    // Returns the straight distance between start and end, not the path walked. The five steps
    // after the release let the body slow down and are part of the measurement.
    auto walked = [&](std::initializer_list<KeyCode> keys, float seconds) {
        for (KeyCode k : keys) InputInjector::KeyDown(k);
        const Vector3 start = fpc->transform()->position();
        Steps(int(seconds / 0.02f));
        for (KeyCode k : keys) InputInjector::KeyUp(k);
        Steps(5);
        return Vector3::Distance(fpc->transform()->position(), start);
    };
    EXPECT_GT(walked({KeyCode::S}, 1.0f), 2.0f);  // backwards, away from the demo machine
    EXPECT_GT(walked({KeyCode::S, KeyCode::LeftShift}, 0.5f), 1.0f);
    press(KeyCode::Space);
    Steps(5);
    // Six steps after the key went down, 0.12 seconds, the jump must still be in the air; a second
    // later the player has to be back on the ground.
    EXPECT_FALSE(fpc->isGrounded());
    Steps(50);
    ASSERT_TRUE(fpc->isGrounded());
    press(KeyCode::C);
    Steps(30);
    EXPECT_TRUE(fpc->isCrouched());
    press(KeyCode::C);
    Steps(30);
    EXPECT_FALSE(fpc->isCrouched());

    // Looking down shows the own chest in the view.
    for (int i = 0; i < 10; ++i) {
        InputInjector::AddMouseMotion({0, -200});
        Steps(1);
    }
    Steps(2);
    // The motion adds up to far more than the view can turn, so the pitch must stop exactly at its
    // lower limit.
    EXPECT_FLOAT_EQ(fpc->lookRotation.y, -65.0f);
    Animator* body = fpc->Animator.get();
    ASSERT_NE(body, nullptr);
    const Vector3 chest = body->GetBoneTransform(HumanBodyBones::Chest)->position();
    const Vector3 seen = Camera::main()->WorldToViewportPoint(chest);
    // A positive z means in front of the camera. In viewport terms y is 0 at the bottom edge and 1
    // at the top, so the chest has to appear near or just under the lower edge, not in the middle
    // of the view.
    EXPECT_GT(seen.z, 0.0f);
    EXPECT_GT(seen.y, -0.2f);
    EXPECT_LT(seen.y, 0.6f);

    // The loose barrel by the spawn gets pushed.
    GameObject* barrel = GameObject::Find("LooseBarrel");
    ASSERT_NE(barrel, nullptr);
    const Vector3 to = barrel->transform()->position() - fpc->transform()->position();
    // A turn of 0 faces along z, hence x before z in atan2: a barrel straight along x gives 90
    // degrees. The pitch is set level again after the look down.
    fpc->lookRotation = {std::atan2(to.x, to.z) * Mathf::Rad2Deg, 0};
    const Vector3 before = barrel->transform()->position();
    // The walked distance is ignored here, as only the barrel's own movement counts.
    walked({KeyCode::W}, 3.0f);
    EXPECT_GT(Vector3::Distance(barrel->transform()->position(), before), 0.5f);
}

}  // namespace
