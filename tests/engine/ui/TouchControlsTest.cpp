/*
 * Checks the lookup of touch controls by name and the delivery of pointer events to trigger
 * components. A TouchControl is fed through SetHeld and SetAxes, and its state is read back
 * through TouchControls once Engine::Step has run a frame. The fixture resets the engine around
 * its tests so that objects and names from one do not reach the next.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"

namespace {

class TouchKit : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    // The name given to the object is the key the tests later pass to TouchControls. The object
    // owns the component, so the pointer must not be used once the object is destroyed.
    static TouchControl* Control(const char* name, TouchControl::Kind kind) {
        auto* c = GameObject::Create(name)->AddComponent<TouchControl>();
        c->kind = kind;
        return c;
    }
};

TEST_F(TouchKit, AButtonIsDownPressedAndUpOnTheFramesItChanges) {
    TouchControl* jump = Control("Jump", TouchControl::Kind::Button);
    struct Frame {
        bool held;
        bool down, press, up;
    };
    const Frame frames[] = {
        {true, true, true, false},    // pressed
        {true, false, true, false},   // held
        {false, false, false, true},  // released
        {false, false, false, false},
    };
    for (const Frame& f : frames) {
        // Down and Up mark a change between two frames, so a row depends on the held state of the
        // row before: true after true gives Press alone, and false after false gives nothing.
        jump->SetHeld(f.held);
        Engine::Step(0.02f);
        EXPECT_EQ(TouchControls::GetButton("Jump", ActionEvent::Down), f.down);
        EXPECT_EQ(TouchControls::GetButton("Jump", ActionEvent::Press), f.press);
        EXPECT_EQ(TouchControls::GetButton("Jump", ActionEvent::Up), f.up);
    }
}

TEST_F(TouchKit, NamesComeAndGoWithTheirControls) {
    TouchControl* stick = Control("Move Joystick", TouchControl::Kind::Joystick);
    stick->SetAxes({0.25f, -1});
    EXPECT_EQ(TouchControls::GetAxes("Move Joystick"), Vector2()) << "seen from the next frame";
    Engine::Step(0.02f);
    EXPECT_EQ(TouchControls::GetAxes("Move Joystick"), Vector2(0.25f, -1));
    EXPECT_FALSE(TouchControls::Exists("Look Touchpad"));
    EXPECT_EQ(TouchControls::GetAxes("Look Touchpad"), Vector2());

    stick->gameObject()->SetActive(false);
    // Deactivating drops the name at once, with no Step in between, unlike the axis values above.
    EXPECT_FALSE(TouchControls::Exists("Move Joystick"));
    TouchControl* again = Control("Move Joystick", TouchControl::Kind::Joystick);  // a new layer's
    EXPECT_EQ(TouchControls::Find("Move Joystick"), again);
    stick->gameObject()->SetActive(true);  // the old one comes back: the latest registered wins
    // The old control took the name over when it was reactivated, so destroying it leaves the name
    // unregistered; the newer control still exists but is not put back.
    DestroyImmediate(stick->gameObject());
    EXPECT_FALSE(TouchControls::Exists("Move Joystick")) << "the live registration was the old one's";

    TouchControls::ShowAll(false);
    EXPECT_FALSE(TouchControls::shown());
    TouchControls::ShowAll(true);
    EXPECT_TRUE(TouchControls::shown());
}

class Recorder final : public EventTrigger {
public:
    std::vector<int> downs, drags;
    void OnPointerDown(const PointerEventData& e) override { downs.push_back(e.pointerId); }
    void OnDrag(const PointerEventData& e) override { drags.push_back(int(e.delta.x)); }
};

TEST_F(TouchKit, PointerEventsReachTheObjectsEnabledTriggers) {
    GameObject* panel = GameObject::Create("Panel");
    auto* a = panel->AddComponent<Recorder>();
    auto* b = panel->AddComponent<Recorder>();
    b->SetEnabled(false);
    PointerEventData e;
    e.pointerId = 3;
    e.delta = {7, 0};
    // Send returns how many triggers took the event: the panel has two, but b is disabled, so the
    // answer is 1.
    EXPECT_EQ(PointerEvents::Send(*panel, PointerEvents::Kind::Down, e), 1);
    EXPECT_EQ(PointerEvents::Send(*panel, PointerEvents::Kind::Drag, e), 1);
    EXPECT_EQ(a->downs, std::vector<int>{3});
    EXPECT_EQ(a->drags, std::vector<int>{7});
    EXPECT_TRUE(b->downs.empty());

    EXPECT_EQ(EventSystem::current(), nullptr);
    GameObject* es = GameObject::Create("EventSystem");
    auto* sys = es->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), sys);
}

}  // namespace
