/*
 * Checks how Toggle, ToggleGroup and Slider change state and when they notify, both from code and
 * from pointer input. Where notifications matter, listeners record the values passed to
 * onValueChanged, so a missing or surplus call fails as well as a wrong state. Steps within a test
 * build on the state left by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

TEST(Toggle, GroupKeepsAtMostOneOnAndTheLastOneOn) {
    UiTestScene scene;
    auto* group = scene.canvasObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::vector<bool>> seen(3);
    for (int i = 0; i < 3; ++i) {
        auto* t = scene.Widget<Toggle>("T" + std::to_string(i), Rect(0, float(i) * 50, 40, 40));
        t->SetGroup(group);
        // The index is captured by value because the loop changes it; seen already has its three
        // entries, so indexing it is valid.
        t->onValueChanged.AddListener([&seen, i](bool on) { seen[size_t(i)].push_back(on); });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    ASSERT_TRUE(UiEvents::Click(toggles[1]));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(seen[0], (std::vector<bool>{true, false})) << "turned off by the group, notified";
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));

    ASSERT_TRUE(UiEvents::Click(toggles[1]));
    EXPECT_TRUE(toggles[1]->isOn()) << "the last one on stays on without allowSwitchOff";
    EXPECT_EQ(seen[1], (std::vector<bool>{true}));

    group->SetAllowSwitchOff(true);
    // The same click that was ignored above now turns the last toggle off, since the group may be
    // empty.
    ASSERT_TRUE(UiEvents::Click(toggles[1]));
    EXPECT_FALSE(group->AnyTogglesOn());

    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(seen[2].empty());
}

TEST(Toggle, PointerFlipsAToggleOutsideAGroup) {
    UiTestScene scene;
    auto* t = scene.Widget<Toggle>("Loop", Rect(10, 10, 40, 40));
    UiEvents::PointerDownAt({20, 20});
    UiEvents::PointerUpAt({20, 20});
    EXPECT_TRUE(t->isOn());
    UiEvents::PointerDownAt({20, 20});
    UiEvents::PointerUpAt({20, 20});
    EXPECT_FALSE(t->isOn());
}

TEST(Slider, ClampsRoundsAndNotifiesOnEveryChange) {
    UiTestScene scene;
    auto* s = scene.Widget<Slider>("Speed", Rect(0, 0, 200, 20));
    s->SetMaxValue(10.0f);
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    struct Case {
        bool whole;
        float set;
        float want;
        bool notifies;
        const char* why;
    };
    // The rows run in order on one slider, so each starts from the value the one before left: the
    // second repeats 3.25 to show that no change means no call, and NaN must leave the 4 from the
    // row above it.
    const Case cases[] = {
        {false, 3.25f, 3.25f, true, "set from code notifies"},
        {false, 3.25f, 3.25f, false, "the same value again does not"},
        {false, 12.0f, 10.0f, true, "clamped to the maximum"},
        {false, -1.0f, 0.0f, true, "clamped to the minimum"},
        {true, 2.5f, 2.0f, true, "whole numbers round halves to even"},
        {true, 3.5f, 4.0f, true, "and up to even"},
        {true, std::numeric_limits<float>::quiet_NaN(), 4.0f, false, "NaN is ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        s->SetWholeNumbers(c.whole);
        // Cleared after SetWholeNumbers so that only calls made by SetValue are counted.
        seen.clear();
        s->SetValue(c.set);
        EXPECT_EQ(s->value(), c.want);
        EXPECT_EQ(seen.size(), c.notifies ? 1u : 0u);
    }
    seen.clear();
    s->SetValueWithoutNotify(7.0f);
    EXPECT_EQ(s->value(), 7.0f);
    EXPECT_TRUE(seen.empty());
    s->SetMaxValue(5.0f);
    EXPECT_EQ(s->value(), 5.0f) << "a smaller range moves the value";
    EXPECT_EQ(seen, (std::vector<float>{5.0f})) << "and says so";
}

TEST(Slider, PointerPressAndDragSetTheValueAlongTheWidget) {
    UiTestScene scene;
    auto* s = scene.Widget<Slider>("Freq", Rect(100, 100, 200, 20));
    s->SetMinValue(50.0f);
    s->SetMaxValue(250.0f);
    s->SetWholeNumbers(true);
    UiEvents::PointerDownAt({150, 110});
    // x 150 is 50 of the 200 pixels along the widget, a quarter, so the value is 50 + 0.25 * 200 =
    // 100; x 250 below gives three quarters, or 200.
    EXPECT_EQ(s->value(), 100.0f);
    UiEvents::PointerMoveAt({250, 500});
    EXPECT_EQ(s->value(), 200.0f) << "the captured slider follows the pointer off the widget";
    UiEvents::PointerMoveAt({900, 110});
    EXPECT_EQ(s->value(), 250.0f) << "clamped at the end";
    UiEvents::PointerUpAt({900, 110});
    // Following this move would give the minimum, 50, so a value still at 250 shows that the
    // release ended the capture.
    UiEvents::PointerMoveAt({100, 110});
    EXPECT_EQ(s->value(), 250.0f) << "released: no longer follows";
}

}  // namespace
