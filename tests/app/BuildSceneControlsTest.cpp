// The build screen's tool controls as the program builds them, reached by the names the tutorial
// taps them by.
#include <gtest/gtest.h>

#include "tests/app/BuildSceneFixture.h"
#include "app/BuildScene.h"
#include "app/BuildSceneDemo.h"
#include "app/DependencyInjector.h"
#include "app/StatsMan.h"
#include "blocks/connections/ConnectTool.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "core/build/BuildController.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/events/FlagEventArgs.h"
#include "core/tools/DragPlaceTool.h"
#include "core/tools/GravityTool.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/ConnectionHandTool.h"

namespace {

// Adds two things to the built scene: the static PlaceOne flag held at true for the length of a
// test, and lookups that find a control by its object name.
class BuildSceneControls : public BuildSceneFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp, which loads the scene and steps the demo for up to 600
        // frames, so all of that already runs in single-block mode.
        DragPlaceTool::PlaceOne = true;  // as the tutorial's start leaves it
        BuildSceneFixture::SetUp();
    }
    void TearDown() override {
        // PlaceOne is static and belongs to no scene object, so without this line the value would
        // leak into the next test in the process.
        DragPlaceTool::PlaceOne = false;
        BuildSceneFixture::TearDown();
    }
    // Null means either that no object was found or that it has no Button; the tests below read
    // null as "not offered on screen".
    static Button* Named(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<Button>() : nullptr;
    }
    // A missing object or label gives an empty string, so a comparison fails with a readable
    // message instead of crashing on a null pointer.
    static std::string Caption(const char* name) {
        GameObject* go = GameObject::Find(name);
        const Text* text = go ? go->GetComponentInChildren<Text>(true) : nullptr;
        return text ? text->text() : "";
    }
    // Takes the first registered kind that uses the drag tool, so the test depends on no
    // particular block. Nothing means the table has none, and callers must check for it.
    static ItemType ADragKind() {
        for (const ItemRegistrationRow& row : ItemRegistrationTable::Rows())
            if (row.Tool == BuildToolKind::Drag) return row.Type;
        return ItemType::Nothing;
    }
};

// The one-or-many switch shows only with the drag tool, starts in the single-block mode the
// tutorial set, and flips the drag tool's mode.
TEST_F(BuildSceneControls, TheStretchButtonFollowsTheDragToolsMode) {
    const ItemType drag = ADragKind();
    ASSERT_NE(drag, ItemType::Nothing);
    controller->Change(ItemType::GravityTool, true);
    Engine::Step(0.02f);
    EXPECT_EQ(Named("StretchButton"), nullptr) << "hidden away from the drag tool";

    controller->Change(drag, true);
    Engine::Step(0.02f);
    Button* stretch = Named("StretchButton");
    ASSERT_NE(stretch, nullptr);
    EXPECT_EQ(Caption("StretchButton"), "One");
    // The caption is checked with no frame in between, so the click handler itself has to update
    // both the flag and the text.
    stretch->onClick.Invoke();
    EXPECT_FALSE(DragPlaceTool::PlaceOne);
    EXPECT_EQ(Caption("StretchButton"), "Many");

    // Set elsewhere while hidden: the button shows the mode it finds when it comes back.
    controller->Change(ItemType::GravityTool, true);
    Engine::Step(0.02f);
    // Written directly, with no click, while the caption last read "Many"; "One" below therefore
    // proves that the text is refreshed on return.
    DragPlaceTool::PlaceOne = true;
    controller->Change(drag, true);
    Engine::Step(0.02f);
    EXPECT_EQ(Caption("StretchButton"), "One");
}

TEST_F(BuildSceneControls, TheBearingReverseControlIsTheConnectToolsAndStartsHidden) {
    // Taken from the injector rather than through Named, because the control starts inactive and a
    // null result there could not tell hidden from missing.
    GameObject* toggle = injector->ToggleRotationButton.get();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->name(), "ToggleRotationButton");
    EXPECT_FALSE(toggle->activeSelf()) << "shown only over a driven bearing";
    EXPECT_NE(toggle->GetComponent<Button>(), nullptr);
    auto* hand = dynamic_cast<ConnectionHandTool*>(controller->GetTool(ItemType::ConnectionTool));
    ASSERT_TRUE(hand && hand->Connector);
    // Compares identity, not names: the connect tool must hold the very object that the injector
    // holds.
    EXPECT_EQ(hand->Connector->RotationToggleButton.get(), toggle);
}

// The lift button offers the gravity tool's lift; once the machine is up, the panel's up button
// raises it while held, and only then.
TEST_F(BuildSceneControls, TheLiftButtonLiftsAndTheUpButtonRaisesWhileHeld) {
    Root* machine = demo->HoverMachine.get();
    ASSERT_NE(machine, nullptr);
    controller->Change(ItemType::GravityTool, true);
    // The pose is computed once, before the lift, and StepAimed sets it again ahead of each frame
    // because the eye otherwise returns to the player's view.
    const auto [eyeAt, look] = AimAtHoverMachine();
    StepAimed(eyeAt, look, 2);
    Button* lift = Named("GravityOpenButton");
    ASSERT_NE(lift, nullptr) << "offered while nothing is lifted";
    EXPECT_EQ(Caption("GravityOpenButton"), "Lift");
    lift->onClick.Invoke();
    // 60 steps of 0.02 s make 1.2 s. Measuring sooner would count the lift's own rise as the
    // button's work.
    StepAimed(eyeAt, look, 60);  // past the rise that follows the lift
    ASSERT_TRUE(GravityTool::Instance() && GravityTool::Instance()->IsLifting());
    EXPECT_EQ(Named("GravityOpenButton"), nullptr);

    Button* up = Named("GravityButtonUp");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(Caption("GravityButtonUp"), "Up");
    for (const char* other : {"GravityButtonDown", "GravityButtonLeft", "GravityButtonRight", "GravityButtonTiltForward",
                              "GravityButtonTiltBack", "GravityButtonTurnLeft", "GravityButtonTurnRight"})
        EXPECT_NE(Named(other), nullptr) << other;
    Transform* body = machine->transform();
    const float before = body->position().y;
    up->onPointerDown.Invoke();
    // 25 steps of 0.02 s make 0.5 s, so about 0.5 m at one metre a second; the 0.3 bound leaves
    // room for a slower start.
    StepAimed(eyeAt, look, 25);
    up->onPointerUp.Invoke();
    const float raised = body->position().y;
    EXPECT_GT(raised - before, 0.3f) << "a second's metre a second, for half a second";
    // The same 0.5 s again after the release: a button still acting would add about 0.5 m, ten
    // times the tolerance.
    StepAimed(eyeAt, look, 25);
    EXPECT_NEAR(body->position().y, raised, 0.05f) << "released, it stays";
}

TEST_F(BuildSceneControls, TheSettingsSwitchTurnsTheStatisticsOverlayOnAndOff) {
    StatsMan* stats = GameObject::FindObjectOfType<StatsMan>(true);
    ASSERT_NE(stats, nullptr);
    EXPECT_FALSE(stats->enabled()) << "off until asked for";
    FlagEventArgs on;
    on.Value = true;
    EventBus::DispatchEvent("ShowDebugInfo", on);
    EXPECT_TRUE(stats->enabled());
    // Default-built arguments count as "off" here. Both checks follow their dispatch without a
    // step, so the listener must act during the dispatch.
    EventBus::DispatchEvent("ShowDebugInfo", FlagEventArgs{});
    EXPECT_FALSE(stats->enabled());
}

}  // namespace
