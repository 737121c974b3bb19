/*
 * Loads the build scene with and without a tutorial request and checks what the tutorial manager
 * does with it. One test plays the opening: walking with the on-screen joystick leads to the look
 * step, and leaving gives the normal controls back. Another loads the studio world and measures
 * its ground, floor and player against the positions the tutorial script relies on. The request is
 * a static flag that must be set before a scene loads and is cleared after each test.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "app/BuildScene.h"
#include "app/BuildSceneDemo.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"
#include "engine/ui/UiEvents.h"
#include "player/input/SmartInputManager.h"
#include "saves/SaveManager.h"
#include "saves/worlds/WorldSceneLoader.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialManager.h"

namespace {

// The build scene as the program loads it, with or without the menu's tutorial request.
class TutorialScene : public ::testing::Test {
protected:
    // An ASSERT that fails in here ends only this helper, not the test that called it.
    void Load(bool tutorial) {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        BuildScene::Register();
        TutorialManager::ActivateTutorial = tutorial;
        ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
        // Gives the objects of the loaded scene a few frames to start before they are looked up.
        for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
        manager = TutorialManager::Instance();
        ASSERT_NE(manager, nullptr) << "the build scene holds the manager";
        // The pointer is kept so that the panel can still be asked for its state after the
        // tutorial has hidden it. It is null when no panel is found.
        panel = GameObject::Find("TutorialPanel");
    }
    void TearDown() override {
        TutorialManager::ActivateTutorial = false;
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }
    TutorialManager* manager = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(TutorialScene, WithoutTheRequestThereIsNoTutorial) {
    Load(false);
    EXPECT_FALSE(manager->IsTutorial);
    EXPECT_EQ(panel, nullptr) << "the panel stays hidden";
    EXPECT_NE(GameObject::FindObjectOfType<BuildSceneDemo>(), nullptr);
}

TEST_F(TutorialScene, TheRequestStartsItOnTheTouchControlsAndLeavingEndsIt) {
    Load(true);
    ASSERT_TRUE(manager->IsTutorial);
    // The request is used up by the load.
    EXPECT_FALSE(TutorialManager::ActivateTutorial);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<BuildSceneDemo>(), nullptr) << "the tutorial level starts empty";
    SmartInputManager* input = GameObject::FindObjectOfType<SmartInputManager>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->inputType, InputType::Touch);
    EXPECT_EQ(manager->CurrentStepIndex(), 0);
    EXPECT_TRUE(TouchControls::Exists("Move Joystick")) << "the first step shows the joystick";
    EXPECT_FALSE(TouchControls::Exists("Look Touchpad"));
    const auto* hand = GameObject::FindObjectOfType<TutorialHand>();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->clip(), "MoveJoystick");

    // Walking with the on-screen joystick passes the first step.
    TouchControl* stick = TouchControls::Find("Move Joystick");
    // Full deflection along the second axis, held until it is changed.
    stick->SetAxes({0, 1});
    // Allows at most 150 * 0.02 = 3 seconds of walking and stops as soon as the step changes, so
    // the next checks see step 1 right at its beginning.
    for (int i = 0; i < 150 && manager->CurrentStepIndex() == 0; ++i) Engine::Step(0.02f);
    // Released, so that the walking input does not last into the next step.
    stick->SetAxes({0, 0});
    EXPECT_EQ(manager->CurrentStepIndex(), 1);
    EXPECT_TRUE(TouchControls::Exists("Look Touchpad"));
    EXPECT_FALSE(TouchControls::Exists("Move Joystick")) << "the look step forbids walking";

    ASSERT_TRUE(UiEvents::ClickNamed("LeaveTutorialButton"));
    EXPECT_FALSE(manager->IsTutorial);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(input->inputType, InputType::Standalone) << "the input type comes back";
    // Leaving must also take the tutorial's listener off the bus; one left behind would still be
    // called for each new root.
    EXPECT_EQ(EventBus::ListenerCount("OnNewRootCreated"), 0u);
    EXPECT_TRUE(TouchControls::Exists("Move Joystick"));
}

// Carries no logic; it is the behaviour handed to LoadWorld.
class StudioHost final : public Behaviour {};

// The script's cells and poses are measured on the studio: its grid at the origin, unturned, and a player
// put at y = 0 standing on the floor rather than in it or above it.
TEST_F(TutorialScene, TheStudioFloorAndThePlayersFeetMatchTheScriptsMeasures) {
    // This test prepares the scene itself instead of calling Load, because it enters through the
    // world loader and needs the worlds registered too. TearDown cleans up in the same way.
    Engine::Reset();
    Debug::SetStderrEnabled(false);
    BuildScene::Register();
    BuildScene::RegisterWorlds();
    TutorialManager::ActivateTutorial = true;
    ASSERT_TRUE(WorldSceneLoader::LoadWorld(WorldId::StudioLight, GameObject::Create("menu")->AddComponent<StudioHost>()));
    for (int i = 0; i < 10; ++i) Engine::Step(0.02f);
    Root* ground = SaveManager::Instance().GroundRoot.get();
    ASSERT_NE(ground, nullptr);
    EXPECT_LT(ground->transform()->position().magnitude(), 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute value is taken. A
    // result near 1 means the ground is not turned.
    EXPECT_GT(std::abs(Quaternion::Dot(ground->transform()->rotation(), Quaternion::identity)), 1 - 1e-6f);
    GameObject* floor = GameObject::Find("Floor");
    ASSERT_NE(floor, nullptr);
    const auto* box = floor->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // A size of 200 around a centre at 0 makes the floor reach from -100 to 100 in x and z, so the
    // player's position below, x = 10, lies well on it.
    const Bounds b = box->bounds();
    EXPECT_NEAR(b.max().y, 0.0f, 1e-4f) << "the floor's top";
    EXPECT_NEAR(b.size().x, 200.0f, 1e-3f);
    EXPECT_NEAR(b.size().z, 200.0f, 1e-3f);
    EXPECT_NEAR(b.center.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.center.z, 0.0f, 1e-4f);

    // The script's first placement: feet on the floor, and they stay there under the physics.
    ASSERT_NE(TutorialManager::Instance(), nullptr);
    ASSERT_TRUE(TutorialManager::Instance()->IsTutorial);
    Transform* player = SaveManager::Instance().PlayerTransform.get();
    ASSERT_NE(player, nullptr);
    player->SetPosition({10, 0, 0});
    // One second of physics (50 * 0.02). A body placed too deep would be pushed up and one placed
    // too high would fall, and either would show in y.
    for (int i = 0; i < 50; ++i) Engine::Step(0.02f);
    EXPECT_NEAR(player->position().y, 0.0f, 0.05f) << "the body's transform is at the feet";
    // Sideways the body must stay put as well.
    EXPECT_NEAR(player->position().x, 10.0f, 0.05f);
}

}  // namespace
