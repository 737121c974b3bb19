#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include "desktop/UiScript.h"
#include "desktop/TouchControlsFrontEnd.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/input/Screen.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

std::string Write(const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("ui-script-" + std::to_string(getpid()) + ".txt");
    std::ofstream(path) << text;
    return path.string();
}

TEST(UiScript, RefusesUnknownStepsAndWrongArgumentCounts) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"jump Button\n", "an unknown step"},
        {"click\n", "a click without a name"},
        {"choose Menu\n", "a choice without its index"},
        {"quit now\n", "quit takes nothing"},
        {"press Banana\n", "a key that does not exist"},
        {"look 5\n", "a look without its second axis"},
        {"down\n", "a held key without its name"},
        {"up Banana\n", "a released key that does not exist"},
        {"hold\n", "a held button without its name"},
        {"aim 1 2\n", "an aim at a point without its third axis"},
        {"walkto 3\n", "a walk to a spot without its second axis"},
        {"try jump Button\n", "an unknown step after try"},
        {"drag \"Move Joystick\" 5\n", "a drag without its second axis (the quoted name is one)"},
        {"swipeat Pad Mark 0 1\n", "an offset without its third axis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        UiScript script;
        std::string error;
        EXPECT_FALSE(script.Load(Write(c.text), error));
        EXPECT_NE(error.find(":1:"), std::string::npos) << "the line is named: " << error;
    }
    UiScript missing;
    std::string error;
    EXPECT_FALSE(missing.Load("/nonexistent/script.txt", error));
}

TEST(UiScript, ClicksTypesWaitsAndShoots) {
    Engine::Reset();
    GameObject* go = GameObject::Create("Go");
    go->AddComponent<RectTransform>();
    int clicks = 0;
    go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    GameObject* fieldObject = GameObject::Create("Field");
    fieldObject->AddComponent<RectTransform>();
    auto* field = fieldObject->AddComponent<InputField>();
    field->SetText("old");
    GameObject* late = GameObject::Create("Late");
    late->SetActive(false);
    late->AddComponent<Text>()->SetText("room list: Room1");

    UiScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Write("# a comment\nclick Go\nclear Field\ntype Field two words\nwait Late 5\n"
                                  "waittext Late Room1 5\nscreenshot shot.png\nquit\n"),
                            error))
        << error;
    std::vector<std::string> shots;
    const UiScript::Shooter shoot = [&](const std::string& path) {
        shots.push_back(path);
        return true;
    };
    EXPECT_EQ(script.Tick(shoot), UiScript::Status::Running);
    EXPECT_EQ(clicks, 1) << "one action a frame";
    EXPECT_EQ(field->text(), "old");
    script.Tick(shoot);
    script.Tick(shoot);
    EXPECT_EQ(field->text(), "two words") << "typing takes the rest of the line";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(script.Tick(shoot), UiScript::Status::Running) << "waits for Late";
    late->SetActive(true);
    UiScript::Status status = UiScript::Status::Running;
    for (int i = 0; i < 5 && status == UiScript::Status::Running; ++i) status = script.Tick(shoot);
    EXPECT_EQ(status, UiScript::Status::Done);
    EXPECT_EQ(shots, std::vector<std::string>{"shot.png"});

    UiScript failing;
    ASSERT_TRUE(failing.Load(Write("click Nobody\n"), error));
    EXPECT_EQ(failing.Tick(shoot), UiScript::Status::Failed);
    EXPECT_NE(failing.failure().find("Nobody"), std::string::npos);
    UiScript aimless;
    ASSERT_TRUE(aimless.Load(Write("lookat Nobody Point\n"), error));
    EXPECT_EQ(aimless.Tick(shoot), UiScript::Status::Failed) << "nothing of that name to aim at";
    Engine::Reset();
}

// Keys and mouse motion reach the game as the devices' own would: through the frame's input state.
TEST(UiScript, PressesKeysAndMovesTheMouseFrameByFrame) {
    Engine::Reset();
    UiScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Write("press Alpha3 2\nlook 4 -2 2\npress Mouse0\n"), error)) << error;
    struct Frame {
        bool key, mouse;
        Vector2 motion;
    };
    std::vector<Frame> seen;
    UiScript::Status status = UiScript::Status::Running;
    for (int i = 0; i < 12; ++i) {
        Input::BeginFrame(1.0f / 60.0f);
        seen.push_back({Input::GetKey(KeyCode::Alpha3), Input::GetMouseButton(0), Input::mouseDelta()});
        if (status == UiScript::Status::Running) status = script.Tick({});
    }
    EXPECT_EQ(status, UiScript::Status::Done);
    int keyFrames = 0, mouseFrames = 0;
    Vector2 motion;
    for (const Frame& f : seen) {
        keyFrames += f.key;
        mouseFrames += f.mouse;
        motion = motion + f.motion;
        EXPECT_FALSE(f.key && f.mouse) << "one step after the other";
    }
    EXPECT_EQ(keyFrames, 2) << "held for the frames asked";
    EXPECT_EQ(mouseFrames, 1);
    EXPECT_FLOAT_EQ(motion.x, 8.0f) << "4 pixels in each of 2 frames";
    EXPECT_FLOAT_EQ(motion.y, -4.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::Alpha3)) << "released at the end";
    Engine::Reset();
}

// A key put down stays held over the steps between, as W is while the player looks round.
TEST(UiScript, HoldsAKeyAcrossTheStepsBetweenDownAndUp) {
    Engine::Reset();
    UiScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Write("down W\nlook 3 0 3\npress Space\nup W\nframes 2\n"), error)) << error;
    int bothHeld = 0, wFrames = 0;
    UiScript::Status status = UiScript::Status::Running;
    for (int i = 0; i < 14; ++i) {
        Input::BeginFrame(1.0f / 60.0f);
        wFrames += Input::GetKey(KeyCode::W);
        bothHeld += Input::GetKey(KeyCode::W) && Input::GetKey(KeyCode::Space);
        if (status == UiScript::Status::Running) status = script.Tick({});
    }
    EXPECT_EQ(status, UiScript::Status::Done);
    EXPECT_EQ(bothHeld, 1) << "the jump came while walking";
    EXPECT_GE(wFrames, 5) << "held through the look and the jump";
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "let up";
    Engine::Reset();
}

// A button held by the script stays pressed over the steps between, as a finger keeps it down.
TEST(UiScript, HoldsAButtonDownUntilReleased) {
    Engine::Reset();
    GameObject* go = GameObject::Create("Turn");
    go->AddComponent<RectTransform>();
    auto* button = go->AddComponent<Button>();
    UiScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Write("hold Turn\nframes 3\nrelease Turn\n"), error)) << error;
    int pressedFrames = 0;
    UiScript::Status status = UiScript::Status::Running;
    for (int i = 0; i < 10 && status == UiScript::Status::Running; ++i) {
        status = script.Tick({});
        pressedFrames += button->isPressed();
    }
    EXPECT_EQ(status, UiScript::Status::Done);
    EXPECT_GE(pressedFrames, 3);
    EXPECT_FALSE(button->isPressed()) << "let go at the end";
    UiScript missing;
    ASSERT_TRUE(missing.Load(Write("hold Nobody\n"), error));
    EXPECT_EQ(missing.Tick({}), UiScript::Status::Failed);
    Engine::Reset();
}

// Sleeps and waits count the game's own time, not the machine's: frames pinned to 1/60 s end a
// "sleep 1" after 60 of them however long they took, and a paused game (time scale 0) still ends it.
TEST(UiScript, SleepsAndWaitsOnTheGameClock) {
    Engine::Reset();
    Time::SetTimeScale(0.0f);
    UiScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Write("sleep 1\nwait Nobody 2\n"), error)) << error;
    int frames = 0;
    UiScript::Status status = UiScript::Status::Running;
    for (; frames < 400 && status == UiScript::Status::Running; ++frames) {
        Engine::Step(1.0f / 60.0f);
        status = script.Tick({});
    }
    EXPECT_EQ(status, UiScript::Status::Failed);
    EXPECT_NE(script.failure().find("did not come in time"), std::string::npos) << script.failure();
    // The sleep's 60 frames and the wait's 120, give or take the frame each starts in.
    EXPECT_GE(frames, 178);
    EXPECT_LE(frames, 184);
    Time::SetTimeScale(1.0f);
    Engine::Reset();
}

}  // namespace

namespace {

// A walk towards a named thing keeps W down and turns to it until the control it waits for shows, and
// gives up after the game time it was given, with W let up either way.
TEST(UiScript, ApproachWalksAimedUntilTheControlShowsOrGameTimeRunsOut) {
    Engine::Reset();
    GameObject* eye = GameObject::Create("Eye");
    eye->AddComponent<Camera>();
    GameObject* seat = GameObject::Create("Seat");
    seat->transform()->SetPosition({3, 0, 10});  // ahead and to the right
    GameObject* sit = GameObject::Create("Sit");
    sit->SetActive(false);
    UiScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Write("approach Seat Sit 5\n"), error)) << error;
    float turned = 0;
    int walked = 0;
    UiScript::Status status = UiScript::Status::Running;
    for (int i = 0; i < 10; ++i) {
        Engine::Step(0.02f);
        walked += Input::GetKey(KeyCode::W);
        turned += Input::mouseDelta().x;
        status = script.Tick({});
    }
    EXPECT_EQ(status, UiScript::Status::Running) << "walks on while the control is not there";
    EXPECT_GE(walked, 9);
    EXPECT_GT(turned, 0) << "turns right, to the seat";
    sit->SetActive(true);
    Engine::Step(0.02f);
    EXPECT_EQ(script.Tick({}), UiScript::Status::Done);
    Engine::Step(0.02f);
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "stops once it shows";

    sit->SetActive(false);
    UiScript late;
    ASSERT_TRUE(late.Load(Write("approach Seat Sit 1\n"), error)) << error;
    status = UiScript::Status::Running;
    int frames = 0;
    for (; frames < 200 && status == UiScript::Status::Running; ++frames) {
        Engine::Step(0.02f);
        status = late.Tick({});
    }
    EXPECT_EQ(status, UiScript::Status::Failed);
    EXPECT_NEAR(frames, 50, 2) << "one second of game time";
    EXPECT_NE(late.failure().find("\"Sit\" did not come"), std::string::npos) << late.failure();
    Engine::Step(0.02f);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));

    // Behind the walker: it stands and turns before it walks, so it cannot circle round a near place.
    UiScript behind;
    ASSERT_TRUE(behind.Load(Write("approach 0,0,-4 1 5\n"), error)) << error;
    eye->transform()->SetPosition(Vector3::zero);
    int walkedAway = 0;
    for (int i = 0; i < 5; ++i) {
        Engine::Step(0.02f);
        if (i > 0) walkedAway += Input::GetKey(KeyCode::W);
        EXPECT_EQ(behind.Tick({}), UiScript::Status::Running);
    }
    EXPECT_EQ(walkedAway, 0) << "turning, not walking away from it";
    eye->transform()->SetRotation(Quaternion::Euler(0, 180, 0));  // the mouse turned it round
    Engine::Step(0.02f);
    behind.Tick({});
    Engine::Step(0.02f);
    EXPECT_TRUE(Input::GetKey(KeyCode::W)) << "walks once it faces the place";
    eye->transform()->SetPosition({0, 0, -3.5f});
    Engine::Step(0.02f);
    EXPECT_EQ(behind.Tick({}), UiScript::Status::Done);
    eye->transform()->SetRotation(Quaternion::identity);

    // A number instead of a control: until the thing is that near, along the ground.
    UiScript near;
    ASSERT_TRUE(near.Load(Write("approach Seat 3\n"), error)) << error;
    Engine::Step(0.02f);
    EXPECT_EQ(near.Tick({}), UiScript::Status::Running) << "10.4 m away";
    eye->transform()->SetPosition({2, 5, 8});  // 1 m off along the ground, high above
    Engine::Step(0.02f);
    EXPECT_EQ(near.Tick({}), UiScript::Status::Done);
    Engine::Reset();
}

}  // namespace

namespace {

// "aim" turns the view to a point of the world and ends once it is centred; "walkto" keeps W down,
// turned level to a spot of the ground, until the player stands on it, or fails after its game time.
TEST(UiScript, AimTurnsToAPointAndWalktoWalksToASpot) {
    Engine::Reset();
    GameObject* eye = GameObject::Create("Eye");
    eye->AddComponent<Camera>();
    std::string error;

    UiScript aim;
    ASSERT_TRUE(aim.Load(Write("aim 3 2 10\n"), error)) << error;
    Engine::Step(0.02f);
    EXPECT_EQ(aim.Tick({}), UiScript::Status::Running);
    Engine::Step(0.02f);
    const Vector2 turn = Input::mouseDelta();
    EXPECT_GT(turn.x, 0) << "turns right";
    EXPECT_GT(turn.y, 0) << "and up";
    eye->transform()->SetRotation(Quaternion::LookRotation(Vector3(3, 2, 10)));
    Engine::Step(0.02f);
    EXPECT_EQ(aim.Tick({}), UiScript::Status::Done) << "centred on the point";
    UiScript nonsense;
    ASSERT_TRUE(nonsense.Load(Write("aim 1 up 2\n"), error)) << error;
    EXPECT_EQ(nonsense.Tick({}), UiScript::Status::Failed);
    EXPECT_NE(nonsense.failure().find("is not a point"), std::string::npos) << nonsense.failure();

    eye->transform()->SetPositionAndRotation({0, 1.6f, 0}, Quaternion::identity);
    UiScript walk;
    ASSERT_TRUE(walk.Load(Write("walkto -4 3 1\n"), error)) << error;
    Engine::Step(0.02f);
    EXPECT_EQ(walk.Tick({}), UiScript::Status::Running);
    Engine::Step(0.02f);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_LT(Input::mouseDelta().x, 0) << "turns left, to the spot";
    EXPECT_NEAR(Input::mouseDelta().y, 0, 1e-3) << "level: the spot is taken at eye height";
    eye->transform()->SetPosition({-3.9f, 1.6f, 3.1f});
    EXPECT_EQ(walk.Tick({}), UiScript::Status::Done) << "standing on it";
    Engine::Step(0.02f);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));

    eye->transform()->SetPosition({0, 1.6f, 0});
    UiScript far;
    ASSERT_TRUE(far.Load(Write("walkto 40 40 1\n"), error)) << error;
    UiScript::Status status = UiScript::Status::Running;
    int frames = 0;
    for (; frames < 200 && status == UiScript::Status::Running; ++frames) {
        Engine::Step(0.02f);
        status = far.Tick({});
    }
    EXPECT_EQ(status, UiScript::Status::Failed);
    EXPECT_NEAR(frames, 50, 2) << "one second of game time";
    EXPECT_NE(far.failure().find("did not come to 40 40"), std::string::npos) << far.failure();
    Engine::Step(0.02f);
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "W let up";
    Engine::Reset();
}

// The on-screen controls as the desktop works them: each frame the front end reads the screen's
// touches (the script's finger among them), then the game steps, then the script plays.
class ScriptFingers : public ::testing::Test {
protected:
    static constexpr int kW = 1280, kH = 720;
    void SetUp() override {
        Engine::Reset();
        Screen::SetSize(kW, kH);
        for (const auto& [name, kind] : {std::pair{"Move Joystick", TouchControl::Kind::Joystick},
                                         std::pair{"Look Touchpad", TouchControl::Kind::Touchpad},
                                         std::pair{"Jump", TouchControl::Kind::Button}})
            GameObject::Create(name)->AddComponent<TouchControl>()->kind = kind;
        Frame();  // lays the controls out
    }
    void TearDown() override { Engine::Reset(); }
    void Frame() {
        ui.Feed(TouchControlsFrontEnd::HeldFingers(Input::touches(), kH), kW, kH);
        Engine::Step(0.02f);
        for (const Touch& t : Input::touches()) began += t.phase == TouchPhase::Began;
    }
    UiScript::Status Play(UiScript& script, int frames, const std::function<void()>& eachFrame = {}) {
        UiScript::Status status = UiScript::Status::Running;
        for (int i = 0; i < frames && status == UiScript::Status::Running; ++i) {
            Frame();
            if (eachFrame) eachFrame();
            status = script.Tick({});
        }
        return status;
    }
    TouchControlsFrontEnd ui;
    int began = 0;  // touches that went down
};

TEST_F(ScriptFingers, DragAndTouchWorkTheControlsAsAFingerDoes) {
    UiScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Write("drag \"Move Joystick\" 0 45 3\ntouch Jump\nframes 3\n"), error)) << error;
    std::vector<Vector2> stick;
    int jumpDowns = 0, jumpHeld = 0;
    EXPECT_EQ(Play(script, 30, [&] {
                  stick.push_back(TouchControls::GetAxes("Move Joystick"));
                  jumpDowns += TouchControls::GetButton("Jump", ActionEvent::Down);
                  jumpHeld += TouchControls::GetButton("Jump", ActionEvent::Press);
              }),
              UiScript::Status::Done);
    // Up by half the stick's reach in three frames, then let go.
    const auto most = std::max_element(stick.begin(), stick.end(), [](Vector2 a, Vector2 b) { return a.y < b.y; });
    EXPECT_NEAR(most->y, 45.0f / TouchControlsFrontEnd::kJoystickRadius, 1e-4f);
    EXPECT_NEAR(most->x, 0.0f, 1e-4f);
    EXPECT_EQ(stick.back().magnitude(), 0.0f) << "the stick comes back once the finger lifts";
    EXPECT_EQ(jumpDowns, 1) << "a tap presses once";
    EXPECT_EQ(jumpHeld, 1) << "for one frame";
    EXPECT_EQ(began, 2);
    EXPECT_EQ(Input::touchCount(), 0) << "no finger left on the screen";

    UiScript hidden;
    ASSERT_TRUE(hidden.Load(Write("touch Nobody\n"), error));
    EXPECT_EQ(Play(hidden, 3), UiScript::Status::Failed);
    EXPECT_NE(hidden.failure().find("\"Nobody\" is not on the screen"), std::string::npos) << hidden.failure();
}

// The view turns as a touch player's does, by the pad's axes each frame; a turn wider than the pad
// takes the finger off and down again.
TEST_F(ScriptFingers, SwipeAtTurnsTheViewOntoTheThingWithTheTouchpad) {
    GameObject* eye = GameObject::Create("Eye");
    eye->AddComponent<Camera>();
    GameObject::Create("Mark")->transform()->SetPosition({10, -1, 10});
    Vector2 look;  // yaw right, pitch up, in degrees
    const auto turn = [&] {
        const Vector2 pad = TouchControls::GetAxes("Look Touchpad") * InputSettings::lookSensitivity;
        look = look + pad;
        eye->transform()->SetRotation(Quaternion::Euler(-look.y, look.x, 0));
    };
    UiScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Write("swipeat \"Look Touchpad\" Mark 0 -1 0\n"), error)) << error;
    ASSERT_EQ(Play(script, 400, turn), UiScript::Status::Done) << script.failure();
    for (int i = 0; i < 3; ++i) Frame(), turn();
    const Vector3 aim = Vector3(10, -2, 10) - eye->transform()->position();
    EXPECT_LT(Vector3::Angle(eye->transform()->forward(), aim), 0.2f) << "on the point 1 m below the mark";
    EXPECT_GE(began, 2) << "45 degrees are more than one swipe over the pad";
    EXPECT_EQ(Input::touchCount(), 0);

    UiScript padless;
    ASSERT_TRUE(padless.Load(Write("swipeat Pad Mark\n"), error));
    EXPECT_EQ(Play(padless, 3), UiScript::Status::Failed);
}

// A "try" step that cannot be done is passed over quietly; the script goes on.
TEST(UiScript, ATryStepThatCannotBeDoneIsPassedOver) {
    Engine::Reset();
    GameObject* go = GameObject::Create("Go");
    go->AddComponent<RectTransform>();
    int clicks = 0;
    go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    UiScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Write("try swipeat Pad Nobody\ntry click Nobody\ntry click Go\n"), error)) << error;
    UiScript::Status status = UiScript::Status::Running;
    for (int i = 0; i < 5 && status == UiScript::Status::Running; ++i) status = script.Tick({});
    EXPECT_EQ(status, UiScript::Status::Done);
    EXPECT_EQ(clicks, 1) << "a try step that can be done is done";
    EXPECT_TRUE(script.failure().empty()) << script.failure();
    Engine::Reset();
}

// Ticks an aiming script up to `frames` frames, the mouse turning `eye` as the player's view does
// (yaw by x, pitch by y); `each` runs before every frame.
UiScript::Status AimWithTheMouse(UiScript& script, GameObject& eye, int frames, const std::function<void(int)>& each = {}) {
    UiScript::Status status = UiScript::Status::Running;
    for (int i = 0; i < frames && status == UiScript::Status::Running; ++i) {
        if (each) each(i);
        Engine::Step(0.02f);
        const Vector2 d = Input::mouseDelta() * Input::kMouseAxisScale;
        const Vector3 e = eye.transform()->rotation().eulerAngles();
        eye.transform()->SetRotation(Quaternion::Euler(e.x - d.y, e.y + d.x, 0));
        status = script.Tick({});
    }
    return status;
}

// A place "X,Y,Z" is aimed at as a thing is, whichever way the view faced; a trembling thing is aimed
// at too; a word that is not three numbers is a name, and nothing of that name is there to aim at.
TEST(UiScript, AimsAtAPlaceGivenByItsCoordinates) {
    struct Case {
        Quaternion facing;
        const char* why;
    };
    const Case cases[] = {
        {Quaternion::identity, "facing the place"},
        {Quaternion::Euler(0, 180, 0), "facing away from it"},
        {Quaternion::Euler(0, 90, 0), "facing sideways"},
    };
    const Vector3 place(-4, 0.5f, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Engine::Reset();
        GameObject* eye = GameObject::Create("Eye");
        Camera* camera = eye->AddComponent<Camera>();
        eye->transform()->SetPositionAndRotation({0, 1.5f, 0}, c.facing);
        UiScript script;
        std::string error;
        ASSERT_TRUE(script.Load(Write("lookat -4,0.5,6\n"), error)) << error;
        ASSERT_EQ(AimWithTheMouse(script, *eye, 200), UiScript::Status::Done) << script.failure();
        const Vector3 to = (place - eye->transform()->position()).normalized();
        EXPECT_GT(Vector3::Dot(camera->transform()->forward(), to), 0.999f);
    }
    // A thing that trembles a few millimetres from frame to frame (a car settling on its wheels) is
    // still aimed at: the aim ends once the view is on it, not on a mark finer than its trembling.
    Engine::Reset();
    {
        GameObject* eye = GameObject::Create("Eye");
        eye->AddComponent<Camera>();
        eye->transform()->SetPosition({0, 1.5f, 0});
        GameObject* seat = GameObject::Create("Seat");
        UiScript script;
        std::string error;
        ASSERT_TRUE(script.Load(Write("lookat Seat\n"), error)) << error;
        const auto tremble = [seat](int i) { seat->transform()->SetPosition({0.5f + (i % 2 ? 0.004f : -0.004f), 1.2f, 2}); };
        EXPECT_EQ(AimWithTheMouse(script, *eye, 300, tremble), UiScript::Status::Done) << script.failure();
    }
    Engine::Reset();
    GameObject::Create("Eye")->AddComponent<Camera>();
    for (const char* word : {"-4,0.5", "1,2,3,4", "1;2;3"}) {
        UiScript script;
        std::string error;
        ASSERT_TRUE(script.Load(Write(std::string("lookat ") + word + "\n"), error)) << error;
        Engine::Step(0.02f);
        EXPECT_EQ(script.Tick({}), UiScript::Status::Failed) << word;
        EXPECT_NE(script.failure().find("is not in view"), std::string::npos) << script.failure();
    }
    Engine::Reset();
}

}  // namespace

namespace {

// "press KEY 0.2s" holds the key for game time, and "frames 0.2s" waits as long: long frames take
// fewer of them, so a walk goes as far on a slow machine.
TEST(UiScript, HoldsAKeyAndWaitsForGameTime) {
    for (const float frame : {0.02f, 0.05f}) {
        SCOPED_TRACE(frame);
        Engine::Reset();
        UiScript script;
        std::string error;
        ASSERT_TRUE(script.Load(Write("press W 0.2s\nframes 0.2s\n"), error)) << error;
        float waited = 0;
        float held = 0;
        UiScript::Status status = UiScript::Status::Running;
        for (int i = 0; i < 100 && status == UiScript::Status::Running; ++i) {
            Engine::Step(frame);
            if (Input::GetKey(KeyCode::W)) held += frame;
            else if (held > 0) waited += frame;
            status = script.Tick({});
        }
        EXPECT_EQ(status, UiScript::Status::Done);
        EXPECT_NEAR(held, 0.2f, frame + 1e-4f);
        EXPECT_NEAR(waited, 0.2f, 0.08f) << "a frame or two either side, not a count of frames";
        Engine::Step(frame);
        EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "let up";
    }
    Engine::Reset();
}

}  // namespace

namespace {

// "waitmachines N" waits for N machine bodies seen as they are; the ground and a body in the online
// not-synced look do not count, and bodies that do not come in time fail naming how many came.
TEST(UiScript, WaitsForMachineBodiesWithoutTheGround) {
    Engine::Reset();
    GameObject* ground = GameObject::Create("Ground");
    ground->SetTag("Terrain");
    ground->AddComponent<Root>();
    GameObject::Create("Car")->AddComponent<Root>();
    UiScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Write("waitmachines 2 5\n"), error)) << error;
    for (int i = 0; i < 3; ++i) {
        Engine::Step(0.02f);
        EXPECT_EQ(script.Tick({}), UiScript::Status::Running) << "one machine and the ground";
    }
    Root* barrel = GameObject::Create("Barrel")->AddComponent<Root>();
    barrel->MeshCombiner = std::make_unique<RootChunkMap>();
    barrel->MeshCombiner->NotSyncedEffectShown = true;
    Engine::Step(0.02f);
    EXPECT_EQ(script.Tick({}), UiScript::Status::Running) << "a body in the not-synced look is not seen yet";
    barrel->MeshCombiner->NotSyncedEffectShown = false;
    Engine::Step(0.02f);
    EXPECT_EQ(script.Tick({}), UiScript::Status::Done);

    UiScript late;
    ASSERT_TRUE(late.Load(Write("waitmachines 3 0\n"), error)) << error;
    UiScript::Status status = UiScript::Status::Running;
    for (int i = 0; i < 5 && status == UiScript::Status::Running; ++i) {
        Engine::Step(0.02f);
        status = late.Tick({});
    }
    EXPECT_EQ(status, UiScript::Status::Failed);
    EXPECT_NE(late.failure().find("2 of 3"), std::string::npos) << late.failure();
    Engine::Reset();
}

}  // namespace
