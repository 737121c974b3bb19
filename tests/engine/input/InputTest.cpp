/*
 * Feeds events in through InputInjector and checks what Input reports on the frames that follow.
 * Injected events wait in a queue until Input::BeginFrame takes them, so a test injects, calls
 * Frame() and only then reads. Input is static state shared by the whole process, which is why the
 * fixture resets it around its tests. The two tests at the end do without the fixture: one changes
 * screen and cursor state and sets it again before leaving, the other checks that key names parse
 * back to their codes.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/input/Cursor.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override {
        Input::Reset();
        // Removed by hand so that a lambda installed by one test can't answer for a later one.
        Input::SetPointerOverUIProvider(nullptr);
    }
    // The step matters only where time does: the expected values of the smoothed axis are worked
    // out for 0.1 s.
    static void Frame(float dt = 0.1f) { Input::BeginFrame(dt); }
};

struct KeyState {
    bool held, down, up;
};

// Checks the three flags together, so a stray edge shows up as well as a missing one. The streamed
// label names the flag, since failures are reported at these lines and not at the caller's.
void ExpectKey(KeyCode key, KeyState want) {
    EXPECT_EQ(Input::GetKey(key), want.held) << "held";
    EXPECT_EQ(Input::GetKeyDown(key), want.down) << "down";
    EXPECT_EQ(Input::GetKeyUp(key), want.up) << "up";
}

}  // namespace

TEST_F(InputTest, KeyIsDownOneFrameHeldUntilReleasedAndUpOneFrame) {
    Frame();
    ExpectKey(KeyCode::W, {false, false, false});
    InputInjector::KeyDown(KeyCode::W);
    ExpectKey(KeyCode::W, {false, false, false});  // nothing changes before the frame starts
    Frame();
    ExpectKey(KeyCode::W, {true, true, false});
    EXPECT_TRUE(Input::anyKeyDown());
    // A second press of a key already held must not make a new down edge: held stays true while
    // down drops back to false.
    InputInjector::KeyDown(KeyCode::W);  // auto-repeat from the system
    Frame();
    ExpectKey(KeyCode::W, {true, false, false});
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    InputInjector::KeyUp(KeyCode::W);
    Frame();
    ExpectKey(KeyCode::W, {false, false, true});
    Frame();
    ExpectKey(KeyCode::W, {false, false, false});
    ExpectKey(KeyCode::S, {false, false, false});
}

// One frame can't show both the press and the release, so the release is put off to the next
// frame. What was queued behind it waits too, or the "j" would be read before the key came up.
TEST_F(InputTest, TapWithinOneFrameIsSeenOverTwoFramesAndKeepsOrder) {
    InputInjector::KeyDown(KeyCode::Space);
    InputInjector::KeyUp(KeyCode::Space);
    InputInjector::Text("j");  // queued after the release: must not jump ahead of it
    Frame();
    ExpectKey(KeyCode::Space, {true, true, false});
    EXPECT_EQ(Input::inputString(), "");
    Frame();
    ExpectKey(KeyCode::Space, {false, false, true});
    EXPECT_EQ(Input::inputString(), "j");
    Frame();
    EXPECT_EQ(Input::inputString(), "") << "text lasts one frame";
}

// Buttons live in the same table as keys: button 1 and KeyCode::Mouse1 are two ways to read one
// state.
TEST_F(InputTest, MouseButtonsAreKeysToo) {
    InputInjector::MouseButtonDown(1);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(99)) << "out of range is simply not pressed";
    InputInjector::MouseButtonUp(1);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetKey(KeyCode::Mouse1));
}

TEST_F(InputTest, RawAxesFromWasdAndArrows) {
    struct Case {
        std::vector<KeyCode> keys;
        float horizontal, vertical;
        const char* why;
    };
    const Case cases[] = {
        {{KeyCode::D}, 1, 0, "D is right"},
        {{KeyCode::LeftArrow}, -1, 0, "left arrow"},
        {{KeyCode::W, KeyCode::A}, -1, 1, "diagonal is not normalised"},
        {{KeyCode::A, KeyCode::D}, 0, 0, "opposites cancel"},
        {{KeyCode::DownArrow, KeyCode::S}, 0, -1, "two keys of one direction are not -2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Without this, keys held from the previous case would count as well: D from the first row
        // would cancel LeftArrow in the second.
        Input::Reset();
        for (KeyCode k : c.keys) InputInjector::KeyDown(k);
        Frame();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
    }
}

TEST_F(InputTest, SmoothedAxisRampsReturnsAndSnapsOnReversal) {
    InputInjector::KeyDown(KeyCode::D);
    // The axis moves 3 units per second, so 0.3 per frame of 0.1 s. The fourth step would reach
    // 1.2 and is held at 1.
    const float rising[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (float want : rising) {
        Frame(0.1f);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), want, 1e-5f);
    }
    InputInjector::KeyUp(KeyCode::D);
    Frame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-5f) << "falls back at gravity speed";
    // With D up and A down the axis first drops from 0.7 to 0, then moves one step to -0.3.
    // Without the snap it would read 0.4 here.
    InputInjector::KeyDown(KeyCode::A);
    Frame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f) << "reversal snaps through zero";
    Frame(0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f) << "no time, no change";
}

TEST_F(InputTest, MouseAxesAndScrollLastOneFrame) {
    InputInjector::MoveMouse({100, 200});
    Frame();
    // The first position only tells where the pointer is (the window opening under it): no motion.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    InputInjector::MoveMouse({130, 190});
    // Adds to the axes but leaves the position alone: mousePosition still reads x = 130 below.
    InputInjector::AddMouseMotion({5, 0});  // relative motion of a locked cursor
    InputInjector::Scroll({0, 2});
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 190, 0));
    // Position change and relative motion are summed, then scaled by 0.1: (130 - 100 + 5) * 0.1 =
    // 3.5. For Y it is (190 - 200) * 0.1 = -1.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.5f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-5f);
    // The axis scales the scroll by 0.1 as well, while mouseScrollDelta gives the injected amount
    // unscaled.
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 190, 0)) << "the position stays";
}

TEST_F(InputTest, UnknownAxisIsLoggedOnceAndReadsZero) {
    // Keeps the expected error out of the test output; the log callback still gets it.
    Debug::SetStderrEnabled(false);
    int errors = 0;
    CallbackToken token = Application::AddLogCallback([&](const std::string&, const std::string&, LogType t) {
        if (t == LogType::Error) ++errors;
    });
    // The smoothed and the raw getter share the record of names already reported, so these two
    // reads make a single error.
    EXPECT_EQ(Input::GetAxis("Fly"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Fly"), 0.0f);
    Debug::SetStderrEnabled(true);
    EXPECT_EQ(errors, 1);
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    InputInjector::TouchBegin(7, {10, 10});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero);

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // The delta is measured from the position shown last frame: (20, 14) - (10, 10) = (10, 4), not
    // just the last move's (5, 4).
    InputInjector::TouchMove(7, {15, 10});
    InputInjector::TouchMove(7, {20, 14});
    InputInjector::TouchBegin(8, {300, 300});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 4)) << "moves within a frame add up";
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 14));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    // Both touches stay listed for the frame that reports their end, so indices 0 and 1 still mean
    // fingers 7 and 8.
    InputInjector::TouchEnd(7, {20, 14});
    InputInjector::TouchCancel(8);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "ended touches are shown for one frame only";
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range gives a default touch";
}

// The same rule as for a key tap: the end waits one frame so that Began is seen, and its position
// (6, 5) arrives with Ended.
TEST_F(InputTest, TouchThatBeginsAndEndsBeforeOneFrameStillBegins) {
    InputInjector::TouchBegin(1, {5, 5});
    InputInjector::TouchEnd(1, {6, 5});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(6, 5));
}

TEST_F(InputTest, ReleaseAllLiftsEverythingHeld) {
    InputInjector::KeyDown(KeyCode::LeftShift);
    InputInjector::MouseButtonDown(0);
    InputInjector::TouchBegin(2, {1, 1});
    Frame();
    // Works like other injected events and shows on the next frame. Keys and buttons get a normal
    // up edge, but touches finish as Canceled rather than Ended.
    InputInjector::ReleaseAll();
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::anyKey());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, PointerOverUIComesFromTheProvider) {
    EXPECT_FALSE(Input::IsPointerOverUI()) << "no UI, nothing over it";
    // Says yes to -1 only, which shows that a call without an argument asks about pointer -1.
    Input::SetPointerOverUIProvider([](int pointerId) { return pointerId == -1; });
    EXPECT_TRUE(Input::IsPointerOverUI());
    EXPECT_FALSE(Input::IsPointerOverUI(3));
}

TEST(InputScreen, DefaultsAndCursorState) {
    // Reads the starting size, so it relies on no earlier test in the same process having left
    // another one.
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    Screen::SetSize(0, 0);
    EXPECT_EQ(Screen::width(), 1) << "a minimised window must not make sizes zero";
    Screen::SetSize(1280, 720);
    // Cursor state is static too, so it is set to unlocked and visible again at the end.
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
}

TEST(InputKeyCode, NamesRoundTrip) {
    for (std::size_t i = 0; i < kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        // Starts at a value outside the loop's range, so a parse that returns true without writing
        // its result is caught. Two keys sharing one name would fail here as well.
        KeyCode back = KeyCode::Count;
        ASSERT_TRUE(TryParseKeyCode(KeyCodeName(key), back)) << i;
        EXPECT_EQ(back, key) << KeyCodeName(key);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::F12), "F12");
    KeyCode k{};
    // Names are matched with their case: "F12" is a key, "f12" is not.
    EXPECT_FALSE(TryParseKeyCode("f12", k));
}
