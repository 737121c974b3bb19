#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "app/BuildScene.h"
#include "app/BuildSceneDemo.h"
#include "core/EventBus.h"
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
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialManager.h"

namespace {

// The build scene as the program loads it, with or without the menu's tutorial request.
class TutorialScene : public ::testing::Test {
protected:
    void Load(bool tutorial) {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        BuildScene::Register();
        TutorialManager::ActivateTutorial = tutorial;
        ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
        for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
        manager = TutorialManager::Instance();
        ASSERT_NE(manager, nullptr) << "the build scene holds the manager";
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
    stick->SetAxes({0, 1});
    for (int i = 0; i < 150 && manager->CurrentStepIndex() == 0; ++i) Engine::Step(0.02f);
    stick->SetAxes({0, 0});
    EXPECT_EQ(manager->CurrentStepIndex(), 1);
    EXPECT_TRUE(TouchControls::Exists("Look Touchpad"));
    EXPECT_FALSE(TouchControls::Exists("Move Joystick")) << "the look step forbids walking";

    ASSERT_TRUE(UiEvents::ClickNamed("LeaveTutorialButton"));
    EXPECT_FALSE(manager->IsTutorial);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(input->inputType, InputType::Standalone) << "the input type comes back";
    EXPECT_EQ(EventBus::ListenerCount("OnNewRootCreated"), 0u);
    EXPECT_TRUE(TouchControls::Exists("Move Joystick"));
}

}  // namespace
