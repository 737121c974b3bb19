/*
 * Checks a dropdown's selected index when set by code and when picked by pointer from the open
 * list. Both paths end in the same value and the same change event, which the tests record to tell
 * reported changes from silent ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"

namespace {

TEST(Dropdown, ValueStaysInRangeAndNotifiesOnChange) {
    UiTestScene scene;
    auto* d = scene.Widget<Dropdown>("MaxPlayers", Rect(100, 300, 120, 30));
    EXPECT_EQ(d->value(), -1) << "no options yet";
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    d->AddOptions({"2", "4", "8", "16"});
    EXPECT_EQ(d->value(), 0);
    d->SetValue(2);
    EXPECT_EQ(d->captionText(), "8");
    d->SetValue(99);
    EXPECT_EQ(d->value(), 3) << "clamped to the last option";
    d->SetValueWithoutNotify(1);
    // Indexes count from 0. SetValue(2) reports 2 and SetValue(99) reports the clamped 3. Neither
    // the step from -1 to 0 when options arrived nor SetValueWithoutNotify(1) appears.
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
    d->SetOptions({{"auto", nullptr}});
    EXPECT_EQ(d->value(), 0) << "fewer options pull the value in";
}

TEST(Dropdown, PointerOpensTheListAndPicksAnOption) {
    UiTestScene scene;
    auto* d = scene.Widget<Dropdown>("Region", Rect(100, 300, 120, 30));
    d->AddOptions({"auto", "eu", "us"});
    // A button below the dropdown, covered by the open list.
    auto* under = scene.Widget<Button>("Under", Rect(100, 240, 120, 30));
    int underClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    int changes = 0;
    d->onValueChanged.AddListener([&](int) { ++changes; });

    UiEvents::PointerDownAt({110, 310});
    UiEvents::PointerUpAt({110, 310});
    ASSERT_TRUE(d->isExpanded());
    EXPECT_EQ(UiEvents::openDropdown(), d);
    // Rows have the widget's height: the second one, index 1, starts at 300 - 2 * 30 = 240,
    // exactly over the button underneath.
    const Rect option2 = UiEvents::DropdownOptionRect(*d, 1);
    EXPECT_EQ(option2, Rect(100, 240, 120, 30)) << "options hang below the widget";
    EXPECT_TRUE(UiEvents::IsPointerOverUI(option2.center()));

    UiEvents::PointerDownAt(option2.center());
    UiEvents::PointerUpAt(option2.center());
    EXPECT_EQ(d->value(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(underClicks, 0) << "the open list covered the button";

    ASSERT_TRUE(UiEvents::Open(d));
    // This point is outside both the widget and its list, so the press closes the list without
    // picking anything.
    UiEvents::PointerDownAt({700, 50});
    UiEvents::PointerUpAt({700, 50});
    EXPECT_FALSE(d->isExpanded()) << "a press elsewhere closes the list";
    EXPECT_EQ(d->value(), 1);
}

}  // namespace
