/*
 * Checks ScrollRect and RecyclingListView by moving content through setters, wheel, drag and
 * velocity, then reading back screen rectangles and normalized positions. ScrollFixture builds the
 * view and its content; ListFixture extends it with a row template and a bind callback that
 * records the indices it is given. Screen y grows upward, so scrolling toward the end of the
 * content lifts its top edge above 300, the top of the view. Pointer and wheel input is checked
 * right after the UiEvents call, while the velocity test needs Engine::Step to run frames.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/scene/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

// A 300x200 scroll view at (100, 100) whose content is a 300x1000 column hanging from the top.
struct ScrollFixture {
    UiTestScene scene;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;

    explicit ScrollFixture(float contentHeight = 1000.0f) {
        scroll = scene.Widget<ScrollRect>("Scroll", Rect(100, 100, 300, 200));
        scroll->gameObject()->AddComponent<Image>();
        GameObject* c = GameObject::Create("Content", scroll->transform());
        content = c->AddComponent<RectTransform>();
        // Both anchors and the pivot sit on the parent's top edge, so a larger sizeDelta.y grows
        // the content downward and leaves its top at 300. The zero width delta keeps it as wide as
        // the view.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, contentHeight};
        scroll->content = content;
    }
};

TEST(ScrollRect, NormalizedPositionMapsTheContentRange) {
    ScrollFixture f;
    EXPECT_EQ(f.scroll->normalizedPosition(), Vector2(0, 1)) << "starts at the top";
    std::vector<Vector2> seen;
    f.scroll->onValueChanged.AddListener([&](Vector2 v) { seen.push_back(v); });
    // Only the height beyond the view can scroll: 1000 - 200 = 800 pixels. At 0 the content has
    // moved up by all of it, so its bottom edge goes from -700 to 100.
    f.scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_EQ(f.content->screenRect().yMin(), 100.0f) << "bottom of the content at the bottom of the view";
    f.scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
    EXPECT_EQ(seen.size(), 2u);
    f.scroll->SetNormalizedPosition({0, 7});
    EXPECT_EQ(f.scroll->normalizedPosition(), Vector2(0, 1)) << "clamped into range";
}

TEST(ScrollRect, WheelAndDragStayInRange) {
    ScrollFixture f;
    ASSERT_TRUE(UiEvents::Scroll(f.scroll, {0, -1}));
    EXPECT_EQ(f.content->screenRect().yMax(), 300.0f + 30.0f) << "wheel down shows what is below";
    ASSERT_TRUE(UiEvents::Scroll(f.scroll, {0, 100}));
    EXPECT_EQ(f.scroll->verticalNormalizedPosition(), 1.0f) << "no further than the top";
    UiEvents::PointerDownAt({200, 150});
    // The pointer travels 4850 pixels upward against 800 that can scroll, so the position has to
    // hit the limit.
    UiEvents::PointerMoveAt({200, 5000});
    UiEvents::PointerUpAt({200, 5000});
    EXPECT_EQ(f.scroll->verticalNormalizedPosition(), 0.0f) << "a long drag stops at the bottom";
}

TEST(ScrollRect, VelocityRunsTheContentSlowsAndStopsAtTheEdge) {
    ScrollFixture f(400.0f);  // 200 pixels to run
    f.scroll->velocity = {0, 1000};  // up: toward the bottom of the content
    // 1000 pixels per second for 0.1 s is 100 pixels at most, half of the 200 available, so the
    // content cannot reach the edge in this frame and its remaining velocity can still be read.
    Engine::Step(0.1f);
    const float after = f.content->screenRect().yMax();
    EXPECT_GT(after, 300.0f) << "moved in the frame";
    EXPECT_LE(after, 300.0f + 100.0f) << "no more than one frame of speed";
    EXPECT_LT(f.scroll->velocity.y, 1000.0f) << "inertia slows it";
    EXPECT_GT(f.scroll->velocity.y, 0.0f);
    for (int i = 0; i < 50; ++i) Engine::Step(0.1f);
    EXPECT_EQ(f.scroll->verticalNormalizedPosition(), 0.0f) << "ran to the newest line at the bottom";
    EXPECT_EQ(f.scroll->velocity, Vector2::zero) << "the edge stops it";

    f.scroll->inertia = false;
    f.scroll->SetVerticalNormalizedPosition(1.0f);
    f.scroll->velocity = {0, 500};
    Engine::Step(0.1f);
    EXPECT_EQ(f.scroll->velocity, Vector2::zero) << "without inertia it moves one frame";
}

TEST(ScrollRect, DraggingFromAButtonScrollsInsteadOfClicking) {
    ScrollFixture f;
    // The row is placed from the content's lower-left corner, at screen y -700, so 900 puts it at
    // 200 to 300, the upper half of the view.
    auto* row = f.scene.Widget<Button>("Row", Rect(0, 900, 300, 100), f.content->gameObject());
    row->gameObject()->AddComponent<Image>();
    int clicks = 0, ups = 0;
    row->onClick.AddListener([&] { ++clicks; });
    row->onPointerUp.AddListener([&] { ++ups; });
    UiEvents::PointerDownAt({200, 250});
    UiEvents::PointerMoveAt({200, 254});  // within the threshold: still a press
    EXPECT_TRUE(row->isPressed());
    UiEvents::PointerMoveAt({200, 280});
    EXPECT_FALSE(row->isPressed());
    EXPECT_EQ(ups, 1) << "the button is let go when the drag starts";
    UiEvents::PointerUpAt({200, 280});
    EXPECT_EQ(clicks, 0);
    // The full 30 pixels since the press at y 250 count, including the 4 moved before the drag
    // began.
    EXPECT_NEAR(f.content->screenRect().yMax(), 330.0f, 1e-3f) << "content followed the pointer";
}

TEST(ScrollRect, ClipsWhatItHidesFromThePointer) {
    ScrollFixture f;
    auto* below = f.scene.Widget<Button>("Hidden", Rect(0, 700, 300, 100), f.content->gameObject());
    below->gameObject()->AddComponent<Image>();
    // The row is on screen (y 0..100) but below the view (y 100..300): the clip hides it.
    const Vector2 rowPoint = below->rectTransform()->screenRect().center();
    ASSERT_EQ(below->rectTransform()->screenRect(), Rect(100, 0, 300, 100));
    EXPECT_EQ(UiEvents::RaycastAt(rowPoint), nullptr);
    EXPECT_FALSE(UiEvents::IsPointerOverUI(rowPoint));
    // The content rises (1 - 0.8125) * 800 = 150 pixels and carries the row with it.
    f.scroll->SetVerticalNormalizedPosition(0.8125f);  // content top at 450: the row at 150..250
    EXPECT_EQ(UiEvents::RaycastAt(below->rectTransform()->screenRect().center()), below->gameObject())
        << "scrolled into view";
}

// The bind callback captures this and writes to binds, so the fixture must stay at one address
// while the list can still call it.
struct ListFixture : ScrollFixture {
    RecyclingListView* list = nullptr;
    std::vector<int> binds;

    ListFixture() {
        GameObject* tmpl = scene.Object("RowTemplate", Rect(0, 0, 300, 40));
        tmpl->AddComponent<Text>();
        tmpl->SetActive(false);
        list = scroll->gameObject()->AddComponent<RecyclingListView>();
        list->itemTemplate = tmpl;
        list->itemHeight = 40.0f;
        list->onBindItem = [this](GameObject& row, int index) {
            binds.push_back(index);
            row.GetComponent<Text>()->SetText("Room " + std::to_string(index));
        };
    }
    std::set<int> BoundIndices() const {
        std::set<int> out;
        for (int i = list->firstVisibleIndex(); i < list->firstVisibleIndex() + list->visibleCount(); ++i)
            if (list->GetRow(i)) out.insert(i);
        return out;
    }
};

TEST(RecyclingListView, MakesRowsOnlyForTheVisibleWindow) {
    ListFixture f;
    f.list->SetItemCount(1000);
    EXPECT_EQ(f.content->rect().height, 40000.0f) << "content height follows the count";
    EXPECT_EQ(f.BoundIndices(), (std::set<int>{0, 1, 2, 3, 4, 5})) << "200 px of 40 px rows, plus one";
    EXPECT_EQ(f.list->GetRow(3)->GetComponent<Text>()->text(), "Room 3");
    // Row 3 starts 3 * 40 = 120 pixels below the top at 300 and ends at 160, so its lower edge is
    // at y 140.
    EXPECT_EQ(f.list->GetRow(3)->GetComponent<RectTransform>()->screenRect(), Rect(100, 300 - 160, 300, 40));

    f.binds.clear();
    f.list->ScrollToIndex(500);
    EXPECT_EQ(f.list->firstVisibleIndex(), 500);
    EXPECT_EQ(f.list->GetRow(500)->GetComponent<Text>()->text(), "Room 500");
    EXPECT_EQ(f.list->GetRow(500)->GetComponent<RectTransform>()->screenRect().yMax(), 300.0f) << "at the top of the view";
    EXPECT_EQ(f.list->createdRowCount(), 6) << "rows were reused, not made";
    // The new window, 500 to 505, shares no index with 0 to 5, so all six rows need binding again.
    EXPECT_EQ(f.binds.size(), 6u) << "each new index bound once";

    f.binds.clear();
    f.list->UpdateVisibleItems();
    EXPECT_TRUE(f.binds.empty()) << "nothing moved: nothing re-bound";
    f.list->Refresh();
    EXPECT_EQ(f.binds.size(), 6u) << "a full rebind";
}

TEST(RecyclingListView, ShrinkingTheCountPullsTheViewBack) {
    ListFixture f;
    f.list->SetItemCount(1000);
    f.list->ScrollToIndex(990);
    // Three rows need 120 pixels, less than the 200 of the view, so the old offset of 990 * 40 =
    // 39600 is no longer valid and the list has to return to the top.
    f.list->SetItemCount(3);
    EXPECT_EQ(f.BoundIndices(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(f.list->GetRow(2)->GetComponent<Text>()->text(), "Room 2");
    f.list->SetItemCount(0);
    EXPECT_EQ(f.list->visibleCount(), 0);
    EXPECT_EQ(f.list->createdRowCount(), 6) << "rows are kept hidden for later";
}

}  // namespace
