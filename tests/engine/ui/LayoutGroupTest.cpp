/*
 * Puts children under vertical, horizontal and grid layout groups and compares the resulting
 * screen rectangles with hand-computed ones. Placement happens either in a forced canvas update or
 * in a direct SetLayout call, so one of the two must follow any change to a group's settings. The
 * y axis points up, which is why positions are counted down from the parent's top edge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

// Creates n equal children named Item0 onwards; the returned order is the order of creation, which
// the expected positions depend on.
std::vector<RectTransform*> Children(UiTestScene& scene, GameObject* parent, int n, float w, float h) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n; ++i)
        out.push_back(scene.Object("Item" + std::to_string(i), Rect(0, 0, w, h), parent)->GetComponent<RectTransform>());
    return out;
}

TEST(LayoutGroup, VerticalStacksFromTheTopWithPaddingAndSpacing) {
    UiTestScene scene;
    GameObject* panel = scene.Object("Panel", Rect(100, 100, 200, 300));
    auto* g = panel->AddComponent<VerticalLayoutGroup>();
    g->padding = {10, 10, 20, 0};
    g->spacing = 5;
    auto items = Children(scene, panel, 3, 50, 40);
    items[1]->gameObject()->SetActive(false);  // hidden children take no place
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(items[0]->screenRect(), Rect(110, 400 - 20 - 40, 50, 40));
    // The panel's top is at 100 + 300 = 400. Less the top padding of 20 and the height of 40, the
    // first item starts at 340 and the next visible one at 295. The hidden item adds neither
    // height nor spacing.
    EXPECT_EQ(items[2]->screenRect(), Rect(110, 400 - 20 - 40 - 5 - 40, 50, 40));

    g->childControlWidth = true;  // with force-expand: stretched across, inside the padding
    g->childAlignment = TextAnchor::LowerLeft;
    Canvas::ForceUpdateCanvases();
    // The last item rests on the panel's lower edge, as the bottom padding is 0. Its width is 200
    // less 10 on each side.
    EXPECT_EQ(items[2]->screenRect(), Rect(110, 100, 180, 40)) << "lower alignment puts the free space above";
}

TEST(LayoutGroup, HorizontalSharesTheWidthWhenExpanding) {
    UiTestScene scene;
    GameObject* bar = scene.Object("Bar", Rect(0, 0, 310, 50));
    auto* g = bar->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 5;
    g->childControlWidth = g->childControlHeight = true;
    auto items = Children(scene, bar, 3, 10, 10);
    // Two gaps of 5 leave 300 of the 310 units, so each child gets 100 and the next starts 105
    // further on.
    g->SetLayout();
    EXPECT_EQ(items[0]->screenRect(), Rect(0, 0, 100, 50));
    EXPECT_EQ(items[1]->screenRect(), Rect(105, 0, 100, 50));
    EXPECT_EQ(items[2]->screenRect(), Rect(210, 0, 100, 50));
}

TEST(LayoutGroup, GridFillsRowsByColumnCount) {
    UiTestScene scene;
    GameObject* grid = scene.Object("Grid", Rect(0, 0, 250, 400));
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count;
        int columns;
        const char* why;
    };
    // Flexible: two cells need 210 and three would need 320, too much for 250. The fixed column
    // count ignores that width, and the fixed row count rounds 5 / 2 up to 3.
    const Case cases[] = {
        {GridLayoutGroup::Constraint::Flexible, 0, 2, "two 100 px cells with 10 between fit in 250"},
        {GridLayoutGroup::Constraint::FixedColumnCount, 3, 3, "fixed columns"},
        {GridLayoutGroup::Constraint::FixedRowCount, 2, 3, "5 children in 2 rows need 3 columns"},
    };
    auto items = Children(scene, grid, 5, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        EXPECT_EQ(g->ColumnCount(5), c.columns);
        g->SetLayout();
        // Child 4 sits in row 4 / columns, column 4 % columns.
        const int col = 4 % c.columns, row = 4 / c.columns;
        // Cell plus spacing gives steps of 110 across and 60 down. With 2 columns child 4 is at
        // (0, 230); with 3 it is at (110, 290).
        EXPECT_EQ(items[4]->screenRect(), Rect(float(col) * 110, 400 - float(row) * 60 - 50, 100, 50));
    }
}

}  // namespace
