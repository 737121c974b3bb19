/*
 * Checks how a rectangle is worked out from its anchors, pivot, position and size: in screen
 * pixels through screenRect() and in canvas units through rect(). Anchors are fractions of the
 * parent, and sizeDelta is added to the box they span, so the same numbers mean a fixed size or a
 * margin depending on whether the anchors coincide.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"

namespace {

TEST(RectTransform, ResolvesAnchorsPivotAndOffsetsAgainstTheParent) {
    UiTestScene scene;
    // Parent 400x200 at (100, 50).
    GameObject* parent = scene.Object("Panel", Rect(100, 50, 400, 200));
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect want;
        const char* why;
    };
    // Upper-right case: the anchor is at (500, 250), the inset moves the pivot to (495, 245), and
    // taking off the size gives (475, 235). Stretched case: 400 - 20 = 380 wide and 200 - 20 = 180
    // high, centred on the parent.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, Rect(110, 70, 30, 40), "lower-left corner, pivot at corner"},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, Rect(250, 125, 100, 50), "centred box"},
        {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 10}, Rect(475, 235, 20, 10), "upper-right corner, inset"},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, Rect(110, 60, 380, 180), "stretched with a margin"},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, Rect(100, 220, 400, 30), "top strip"},
        {{0.25f, 0}, {0.75f, 1}, {0, 0}, {10, 0}, {0, 0}, Rect(210, 50, 200, 200), "anchor box middle half, pivot left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameObject* go = GameObject::Create("Child", parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        EXPECT_EQ(rt->screenRect(), c.want);
        EXPECT_EQ(rt->rect().size(), c.want.size());
    }
}

TEST(RectTransform, CanvasCoversTheScreenAndScalesItsUnits) {
    UiTestScene scene;
    EXPECT_EQ(scene.canvasObject->GetComponent<RectTransform>()->screenRect(), Rect(0, 0, 800, 600));
    scene.canvas->SetScaleFactor(2.0f);
    auto* rt = scene.Object("Box", Rect(10, 10, 50, 20))->GetComponent<RectTransform>();
    EXPECT_EQ(rt->screenRect(), Rect(20, 20, 100, 40)) << "positions and sizes are canvas units";
    EXPECT_EQ(rt->rect().size(), Vector2(50, 20)) << "rect() stays in canvas units";
    Screen::SetSize(1024, 768);
    // The canvas still matches the screen in pixels, although its scale factor is 2.
    EXPECT_EQ(scene.canvasObject->GetComponent<RectTransform>()->screenRect(), Rect(0, 0, 1024, 768));
}

TEST(RectTransform, SetSizeWithCurrentAnchorsKeepsStretchedAnchors) {
    UiTestScene scene;
    GameObject* parent = scene.Object("Panel", Rect(0, 0, 400, 300));
    GameObject* go = GameObject::Create("Content", parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 0};
    // 156 * 3 + 75 = 543. Both vertical anchors are at the top, so their box has no height and
    // sizeDelta.y is the full 543. Horizontally the box is 400 wide, so a width of 380 is stored
    // as -20.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 156.0f * 3 + 75);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 380);
    EXPECT_EQ(rt->rect().size(), Vector2(380, 543));
    EXPECT_EQ(rt->sizeDelta, Vector2(-20, 543)) << "width is relative to the stretched anchor box";
}

}  // namespace
