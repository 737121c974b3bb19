/*
 * Checks an octree that splits cubes into eight children and marks the cells touched by a
 * triangle's bounding box. A fill descends from the root, subdividing until the cells reach the
 * requested resolution, and can be stopped by a node limit. The tests read the result back by
 * walking the tree and collecting the filled leaves as integer corners.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "core/util/OctreeNode.h"

namespace {

using Cell = std::tuple<int, int, int>;

// Unit cells (edge 1) holding true, as integer minimum corners.
std::set<Cell> FilledCells(const OctreeNode<bool>& root) {
    std::set<Cell> cells;
    ExportStack<const OctreeNode<bool>*> work;
    work.Push(&root);
    while (!work.IsEmpty()) {
        const OctreeNode<bool>* node = work.Pop();
        if (!node->IsLeaf()) {
            for (const auto& child : *node->Children()) work.Push(&child);
        } else if (node->Value()) {
            EXPECT_EQ(node->Size(), 1.0f) << "only unit cells are filled";
            cells.insert({int(node->Origin().x), int(node->Origin().y), int(node->Origin().z)});
        }
    }
    return cells;
}

}  // namespace

TEST(OctreeNode, ChildrenTileTheParentByIndexBits) {
    OctreeNode<int> node({2, 4, 6}, 8, 5);
    node.Subdivide(1);
    ASSERT_FALSE(node.IsLeaf());
    EXPECT_EQ(node.Value(), 5) << "splitting keeps the node's own value";
    // Bit 0 of the index moves a child along x, bit 1 along y and bit 2 along z, by half the edge,
    // here 4. Child 7 has all three bits set and starts at (2+4, 4+4, 6+4) = (6, 8, 10).
    const auto& c = *node.Children();
    EXPECT_TRUE(c[0].Origin().ExactlyEquals({2, 4, 6}));
    EXPECT_TRUE(c[1].Origin().ExactlyEquals({6, 4, 6}));
    EXPECT_TRUE(c[2].Origin().ExactlyEquals({2, 8, 6}));
    EXPECT_TRUE(c[4].Origin().ExactlyEquals({2, 4, 10}));
    EXPECT_TRUE(c[7].Origin().ExactlyEquals({6, 8, 10}));
    EXPECT_EQ(c[3].Size(), 4.0f);
    EXPECT_EQ(c[3].Value(), 1);

    EXPECT_EQ(&node.GetChild(node.Center()), &c[7]) << "a point on every splitting plane is upper";
    // x = 5.9 lies below the plane at 6, y = 8 is on its plane and counts as upper, z = 6 is below
    // 10: only bit 1 is set, giving child 2.
    EXPECT_EQ(&node.GetChild({5.9f, 8, 6}), &c[2]);
    EXPECT_TRUE(node.Contains({2, 4, 6}));
    EXPECT_FALSE(node.Contains({10, 5, 7})) << "upper faces do not belong to the cube";
    node.ClearChildren();
    EXPECT_TRUE(node.IsLeaf());
}

TEST(OctreeNode, FillMarksCellsOfTheTrianglesBoundingBox) {
    struct Case {
        Vector3 a, b, c;
        std::set<Cell> want;
        const char* why;
    };
    // In the first case y runs from 2.2 to 2.7 and z from 3.2 to 3.7, one cell each, while x
    // touches cells 5 and 6.
    const Case cases[] = {
        {{5, 2.2f, 3.2f}, {6, 2.5f, 3.5f}, {5.5f, 2.7f, 3.7f}, {{5, 2, 3}, {6, 2, 3}},
         "x range [5, 6]: the maximum 6 reaches the upper cell"},
        {{20, 20, 20}, {21, 20, 20}, {20, 21, 20}, {}, "wholly outside the root"},
        {{3, 0.5f, 0.5f}, {3, 1.5f, 0.5f}, {3, 0.5f, 1.5f},
         {{3, 0, 0}, {3, 1, 0}, {3, 0, 1}, {3, 1, 1}}, "in the plane x = 3 only cells with x index 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        OctreeNode<bool> root({0, 0, 0}, 8, false);
        root.FillTriangle(c.a, c.b, c.c, 1.0, false, true);
        EXPECT_EQ(FilledCells(root), c.want);
        if (c.want.empty()) {
            EXPECT_TRUE(root.IsLeaf()) << "no subdivision either";
        }
    }
}

TEST(OctreeNode, LongDiagonalFillsItsWholeBoundingBox) {
    OctreeNode<bool> root({0, 0, 0}, 8, false);
    // The triangle is a thin sliver, but its box reaches from cell 0 to cell 3 on each axis, so 4
    // x 4 x 4 = 64 cells are filled.
    root.FillTriangle({0.5f, 0.5f, 0.5f}, {3.5f, 3.5f, 3.5f}, {3.5f, 3.5f, 3.4f}, 1.0, false, true);
    EXPECT_EQ(FilledCells(root).size(), 64u);
}

TEST(OctreeNode, ResolutionAtLeastTheRootEdgeMarksTheRootItself) {
    OctreeNode<bool> root({0, 0, 0}, 8, false);
    // The resolution equals the root's edge of 8, so no split takes place and the root takes the
    // value.
    root.InsertTriangle({1, 1, 1}, {2, 1, 1}, {1, 2, 1}, 8.0, false, true);
    EXPECT_TRUE(root.IsLeaf());
    EXPECT_TRUE(root.Value());
}

TEST(OctreeNode, GrowthLimitStopsTheFill) {
    OctreeNode<bool> root({0, 0, 0}, 64, false);
    // The count starts at 1 for the root and the limit is 100, far below what a box of this size
    // needs at unit cells, so the fill gives up and returns false.
    OctreeGrowth growth{1, 100};
    EXPECT_FALSE(root.FillTriangle({0, 0, 0}, {63, 0, 0}, {0, 63, 63}, 1.0, false, true, &growth));
    EXPECT_LE(growth.nodes, 100u);

    OctreeNode<bool> small({0, 0, 0}, 8, false);
    OctreeGrowth enough{1, 1000};
    EXPECT_TRUE(small.FillTriangle({5, 2.2f, 3.2f}, {6, 2.5f, 3.5f}, {5.5f, 2.7f, 3.7f}, 1.0, false, true, &enough));
    // Four nodes are split: the root, the octant of edge 4, and the two cubes of edge 2 starting
    // at x = 4 and x = 6. Each split adds 8 nodes, so the count is 1 + 32 = 33.
    EXPECT_EQ(enough.nodes, 1u + 4 * 8) << "root, one octant, then two branches down to the two unit cells";
}
