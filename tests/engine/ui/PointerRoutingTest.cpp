// The pointer router's delivery to event triggers: what a panel with a trigger hears of the fingers
// and the mouse that press on it, on what lies inside it, and on what lies beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputInjector.h"
#include "engine/platform/CallbackToken.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

// Writes down every event it hears: kind, pointer and position.
class Recorder final : public EventTrigger {
public:
    std::vector<std::string> heard;
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnDrag(const PointerEventData& e) override {
        Note("drag", e);
        // Each drag overwrites this, so it holds the movement of the latest one only.
        lastDelta = e.delta;
    }
    // Noted without pointer id or position, unlike the other kinds, so the entry reads "scroll 2".
    void OnScroll(const PointerEventData& e) override { heard.push_back("scroll " + std::to_string(int(e.scrollDelta.y))); }
    Vector2 lastDelta;

private:
    // An entry reads "down 3 200": kind, pointer id, then x cut to a whole number. The y position
    // is left out, so a purely vertical move shows up just as a repeated x.
    void Note(const char* kind, const PointerEventData& e) {
        heard.push_back(std::string(kind) + " " + std::to_string(e.pointerId) + " " + std::to_string(int(e.position.x)));
    }
};

// The panel covers x 0 to 400 and holds a plain picture and a button; a second button stands
// outside it at x 500. The token is declared after the scene and is therefore destroyed before it.
struct Panel {
    UiTestScene scene;
    CallbackToken ui = UiEvents::Install();
    Recorder* recorder = nullptr;
    Panel() {
        GameObject* panel = scene.Object("Panel", Rect(0, 0, 400, 600));
        panel->AddComponent<Image>();
        recorder = panel->AddComponent<Recorder>();
        scene.Object("Label", Rect(10, 10, 50, 50), panel)->AddComponent<Image>();
        scene.Widget<Button>("Inner", Rect(100, 10, 50, 50), panel)->gameObject()->AddComponent<Image>();
        scene.Widget<Button>("Beside", Rect(500, 10, 50, 50))->gameObject()->AddComponent<Image>();
    }
    // Some tests end with a finger still down, such as touch 4 or touch 2 below. Releasing here
    // keeps it from carrying over into the next test, and runs while the scene and the token still
    // exist.
    ~Panel() { InputInjector::ReleaseAll(); }
    static void Step() { Engine::Step(0.02f); }
};

TEST(PointerRouting, APressOnThePanelOrAPictureInsideItIsHeardDownDragAndUp) {
    Panel p;
    InputInjector::TouchBegin(3, {200, 300});
    Panel::Step();
    Panel::Step();  // held still: no drag
    InputInjector::TouchMove(3, {230, 300});
    Panel::Step();
    EXPECT_EQ(p.recorder->lastDelta, Vector2(30, 0));
    InputInjector::TouchEnd(3, {230, 300});
    Panel::Step();
    // The picture has no trigger of its own, so the press is heard by the panel around it.
    InputInjector::TouchBegin(4, {20, 20});  // on the picture inside the panel
    Panel::Step();
    EXPECT_EQ(p.recorder->heard, (std::vector<std::string>{"down 3 200", "drag 3 230", "up 3 230", "down 4 20"}));
}

TEST(PointerRouting, AButtonInsideThePanelKeepsThePressButThePanelHearsItsDrags) {
    Panel p;
    InputInjector::TouchBegin(1, {120, 30});
    Panel::Step();
    // The finger leaves the inner button, which ends at x 150. The button keeps the press and its
    // release, and the panel hears the drag alone.
    InputInjector::TouchMove(1, {160, 30});
    Panel::Step();
    InputInjector::TouchEnd(1, {160, 30});
    Panel::Step();
    EXPECT_EQ(p.recorder->heard, (std::vector<std::string>{"drag 1 160"}));

    InputInjector::TouchBegin(2, {520, 30});  // beside the panel: nothing of it
    Panel::Step();
    // Moving over the panel is not enough: drags go by where the press began, so the count stays
    // at 1.
    InputInjector::TouchMove(2, {300, 30});
    Panel::Step();
    EXPECT_EQ(p.recorder->heard.size(), 1u);
}

TEST(PointerRouting, ACancelledTouchIsHeardGoingAndTheWheelIsHeardAsAScroll) {
    Panel p;
    InputInjector::TouchBegin(5, {200, 300});
    Panel::Step();
    // A cancel carries no position, and the "up" it causes reports the last known x, 200.
    InputInjector::TouchCancel(5);
    Panel::Step();
    // No mouse button is pressed. Moving onto the panel adds no entry, but it decides who hears
    // the wheel.
    InputInjector::MoveMouse({200, 300});
    InputInjector::Scroll({0, 2});
    Panel::Step();
    EXPECT_EQ(p.recorder->heard, (std::vector<std::string>{"down 5 200", "up 5 200", "scroll 2"}));
}

}  // namespace
