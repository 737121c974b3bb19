/*
 * Checks how the player's input manager turns injected keys, mouse motion and on-screen touch
 * controls into moving, looking, crouching and placing, and how the input settings treat bad files
 * and unknown names. The scene tests set up a world and a player, change a control, run a frame or
 * two and read the manager's values back. Time matters as well as order, because the cursor is
 * captured only after a short delay. The two bindings tests need no scene and work on the shared
 * input settings, which they clear first.
 */
#include "PlayerScene.h"
#include "engine/input/Cursor.h"
#include "engine/platform/Debug.h"
#include "core/build/BuildController.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"
#include "player/input/InputBindings.h"

namespace {

class InputActions : public PlayerScene {
protected:
    // A touch-controls layer with the named controls.
    static GameObject* Layer(std::initializer_list<std::pair<const char*, TouchControl::Kind>> controls) {
        // Needs the component on the parent and the controls as its children. A control's object
        // name is the key by which it is looked up, so it must match the text that Control is
        // given.
        GameObject* layer = GameObject::Create("TouchControls");
        layer->AddComponent<TouchControlsLayer>();
        for (const auto& [name, kind] : controls) GameObject::Create(name, layer->transform())->AddComponent<TouchControl>()->kind = kind;
        return layer;
    }
    static TouchControl* Control(const char* name) { return TouchControls::Find(name); }

    // The touch type can be set only after MakePlayer, which fills in the input pointer. The 0.2 s
    // are ten frames for the player to settle before a test moves a control.
    SmartInputManager* TouchPlayer() {
        Ground();
        MakePlayer();
        input->inputType = InputType::Touch;
        Seconds(0.2f);
        return input;
    }
};

TEST_F(InputActions, TouchReadsTheNamedControls) {
    struct Case {
        bool joystick;
        Vector2 stick;
        bool run;
        float wantX, wantY;
        const char* why;
    };
    // In the third case the stick points backwards at -0.8, yet running gives y = 1 while the
    // sideways 0.3 passes through unchanged.
    const Case cases[] = {
        {false, {0.5f, 0.5f}, false, 0, 0, "no joystick: the move keeps its last value (0)"},
        {true, {0.5f, -0.25f}, false, 0.5f, -0.25f, "the joystick's axes"},
        {true, {0.3f, -0.8f}, true, 0.3f, 1.0f, "running walks straight ahead at full input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The test framework has already run SetUp once, so each case tears that world down and
        // builds another. A move value left from the case before would otherwise spoil the first
        // row's meaning, and a second layer in one scene would not survive. The last SetUp is
        // matched by the framework's own TearDown.
        TearDown();
        SetUp();
        if (c.joystick) Layer({{"Move Joystick", TouchControl::Kind::Joystick}, {"Run", TouchControl::Kind::Button}});
        else Layer({{"Run", TouchControl::Kind::Button}});
        TouchPlayer();
        // The first case has no joystick, so the lookup gives null there.
        if (TouchControl* stick = Control("Move Joystick")) stick->SetAxes(c.stick);
        Control("Run")->SetHeld(c.run);
        Steps(2);
        EXPECT_FLOAT_EQ(input->MoveX(), c.wantX);
        EXPECT_FLOAT_EQ(input->MoveY(), c.wantY);
        EXPECT_EQ(input->IsRunning(), c.run);
    }
}

// Both controls keep their axes while hidden, so the zeros have to come from the hiding and not
// from a released stick.
TEST_F(InputActions, AHiddenJoystickOrTouchpadReadsZero) {
    Layer({{"Move Joystick", TouchControl::Kind::Joystick}, {"Look Touchpad", TouchControl::Kind::Touchpad}});
    TouchPlayer();
    GameObject* stick = Control("Move Joystick")->gameObject();
    GameObject* pad = Control("Look Touchpad")->gameObject();
    stick->GetComponent<TouchControl>()->SetAxes({0.6f, 0.7f});
    pad->GetComponent<TouchControl>()->SetAxes({0.4f, 0.2f});
    Steps(2);
    // Proves that the values were live before the controls are hidden; without it the zeros below
    // could pass for controls that were not read at all.
    ASSERT_FLOAT_EQ(input->MoveY(), 0.7f);
    ASSERT_NE(input->LookX(), 0.0f);
    // Hidden while held: the player stops instead of drifting on.
    stick->SetActive(false);
    pad->SetActive(false);
    Steps(2);
    EXPECT_EQ(input->MoveX(), 0.0f);
    EXPECT_EQ(input->MoveY(), 0.0f);
    EXPECT_EQ(input->LookX(), 0.0f);
    EXPECT_EQ(input->LookY(), 0.0f);
}

// Each hold lasts 50 frames. Were the state flipped on every frame, the even count would end where
// it began and both checks would fail. The key works although the player is set to touch, and the
// touch button then undoes what the key did.
TEST_F(InputActions, HoldingCrouchTogglesOnce) {
    TouchPlayer();
    InputInjector::KeyDown(KeyCode::C);
    Seconds(1.0f);
    EXPECT_TRUE(fpc->isCrouched());
    InputInjector::KeyUp(KeyCode::C);
    Layer({{"Crouch", TouchControl::Kind::Button}});
    Control("Crouch")->SetHeld(true);
    Seconds(1.0f);
    EXPECT_FALSE(fpc->isCrouched());  // one toggle for the whole hold
}

TEST_F(InputActions, ASecondTouchLayerIsDestroyedTheFirstStays) {
    GameObject* first = Layer({{"Run", TouchControl::Kind::Button}});
    GameObject* second = Layer({{"Jump", TouchControl::Kind::Button}});
    // A Ref reads as false once its object is destroyed, so the check on the second layer goes
    // through one and not through the raw pointer.
    Ref<GameObject> a(first), b(second);
    MakePlayer();
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(EventSystem::current());
    EXPECT_TRUE(TouchControls::Exists("Run"));
    EXPECT_FALSE(TouchControls::Exists("Jump"));
}

// The manager is added to a bare object instead of through the rig. No frame runs before the
// check, so the message has to come while the component is being added, and the log callback has
// to be in place by then.
TEST_F(InputActions, AMissingLayerTemplateIsLogged) {
    std::vector<std::string> errors;
    CallbackToken log = Application::AddLogCallback([&](std::string_view m, std::string_view, LogType t) {
        if (t == LogType::Error) errors.emplace_back(m);
    });
    GameObject* p = GameObject::Create("Player");
    p->AddComponent<SmartInputManager>();
    EXPECT_EQ(errors, std::vector<std::string>{"Error: UI Prefab is not setup."});
}

// Four frames make 0.08 s and six make 0.12 s, on either side of the 0.1 s delay. Unblocking takes
// effect at once, without a frame, and the two frames after it show that the delay does not
// capture the cursor again.
TEST_F(InputActions, TheCursorLocksOnlyAfterTheFirstTenthOfASecond) {
    Ground();
    MakePlayer();
    Steps(4);  // 0.08 s
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    Steps(2);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
    input->UnblockCursor();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
    Steps(2);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

// With the cursor free, the mouse works the widgets: a click on one places nothing in the world and
// moving the mouse turns no view. Captured, the same click places and the mouse looks.
TEST_F(InputActions, AFreeCursorWorksTheWidgetsNotTheWorld) {
    Screen::SetSize(800, 600);
    CallbackToken ui = UiEvents::Install();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    auto* rect = panel->AddComponent<RectTransform>();
    // With anchors and pivot in the corner, the panel covers 0 to 200 on both axes. The pointer at
    // (100, 100) is therefore over it and the one at (600, 400) is not.
    rect->SetAnchorsAndPivot({0, 0});
    rect->sizeDelta = {200, 200};
    panel->AddComponent<Button>();
    Ground();
    MakePlayer();
    auto* build = GameObject::Create("BuildController")->AddComponent<BuildController>();
    input->m_BuildController = build;
    // Six frames are 0.12 s, past the delay after which the cursor is captured.
    Steps(6);
    ASSERT_EQ(Cursor::lockState(), CursorLockMode::Locked);

    struct Case {
        bool free;
        Vector2 pointer;
        bool wantPlace, wantLook;
        const char* why;
    };
    const Case cases[] = {
        {true, {100, 100}, false, false, "free, over the panel: the panel's click"},
        {true, {600, 400}, true, false, "free, over nothing: a place, but no look"},
        {false, {100, 100}, true, true, "captured: the world's, wherever the pointer was left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.free) input->UnblockCursor();
        // The pointer is moved a frame ahead of the click, so its position is known when the
        // button goes down. The motion and the press are then injected together, and a single
        // frame yields both readings.
        InputInjector::MoveMouse(c.pointer);
        Steps(1);
        InputInjector::AddMouseMotion({30, 0});
        InputInjector::MouseButtonDown(0);
        Steps(1);
        EXPECT_EQ(build->PlaceRequested(), c.wantPlace);
        EXPECT_EQ(input->LookX() != 0.0f, c.wantLook);
        InputInjector::MouseButtonUp(0);
        Steps(2);
        // Captures the cursor again, so that each case starts from the same state. The last case
        // relies on it, since it does not touch the cursor itself.
        input->BlockCursor();
        Steps(2);
    }
}

// Pause works as a switch: the first call pauses and the second resumes. The stick is pulled to -1
// during the pause, but the reading stays at 1 until two frames after resuming.
TEST_F(InputActions, PausingHidesTheTouchControlsAndStopsReading) {
    Layer({{"Move Joystick", TouchControl::Kind::Joystick}});
    TouchPlayer();
    Control("Move Joystick")->SetAxes({0, 1});
    Steps(2);
    input->Pause();
    EXPECT_TRUE(input->gameIsPaused());
    EXPECT_FALSE(TouchControls::shown());
    Control("Move Joystick")->SetAxes({0, -1});
    Steps(2);
    EXPECT_FLOAT_EQ(input->MoveY(), 1.0f);  // the last reading stays
    input->Pause();
    EXPECT_TRUE(TouchControls::shown());
    Steps(2);
    EXPECT_FLOAT_EQ(input->MoveY(), -1.0f);
}

TEST(InputBindingsFile, BadFilesReplaceNothing) {
    InputSettings::Clear();
    InputBindings::EnsureDefaults();
    ASSERT_TRUE(InputSettings::HasAction("Jump"));
    struct Case {
        const char* json;
        const char* error;
    };
    // The rows fail at different depths: the document as a whole, a key name inside an action, a
    // key given as a number inside an axis, and a setting of the wrong type. After each one Jump
    // must still be defined, so a failed load may not clear what was there.
    const Case cases[] = {
        {"[1]", "bindings are not a JSON object"},
        {"{\"actions\": {\"Jump\": [\"Spacebar\"]}}", "action Jump: unknown key \"Spacebar\""},
        {"{\"axes\": {\"Move\": [{\"positive\": 3}]}}", "axis Move: unknown key 3"},
        {"{\"lookSensitivity\": \"fast\"}", "\"lookSensitivity\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(InputBindings::Load(c.json, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(InputSettings::HasAction("Jump"));
    }
    // The settings are static and would carry over into the next test.
    InputSettings::Clear();
}

// No defaults are loaded, so neither name exists. Fly is asked for twice, with different events,
// and still gives one warning; the axis gets its own. An unknown action reads as false and an
// unknown axis as 0.
TEST(InputBindingsFile, UnknownNamesAreLoggedOnceAndReadAsNothing) {
    InputSettings::Clear();
    std::vector<std::string> warnings;
    CallbackToken log = Application::AddLogCallback([&](std::string_view m, std::string_view, LogType t) {
        if (t == LogType::Warning) warnings.emplace_back(m);
    });
    EXPECT_FALSE(InputSettings::GetAction("Fly", ActionEvent::Down));
    EXPECT_FALSE(InputSettings::GetAction("Fly", ActionEvent::Press));
    EXPECT_EQ(InputSettings::GetAxis("Roll"), 0.0f);
    EXPECT_EQ(warnings, (std::vector<std::string>{"Input action not defined: Fly", "Input axis not defined: Roll"}));
}

}  // namespace
