/*
 * Checks the triangle-against-box overlap test on touching, narrowly missing and degenerate
 * triangles, then the interval comparison and the box projection by themselves.
 */
#include <gtest/gtest.h>

#include "core/util/TriangleBoxIntersection.h"

TEST(TriangleBoxIntersection, SeparatingAxisCases) {
    struct Case {
        Vector3 p, q, r;
        bool overlaps;
        const char* why;
    };
    const Vector3 lo(0, 0, 0), hi(1, 1, 1);
    // Touching counts as overlap. The large triangle lies in the plane x + y - z = 3, while the
    // box reaches only 2 on that axis, so just the plane's normal separates them. In the edge axis
    // row the nearest edge runs along x + y = 2.5, past the box's 2; the row after it moves that
    // edge to x + y = 2, which meets the box.
    const Case cases[] = {
        {{0.2f, 0.2f, 0.5f}, {0.8f, 0.2f, 0.5f}, {0.5f, 0.8f, 0.5f}, true, "inside the box"},
        {{0.2f, 0.2f, 1}, {0.8f, 0.2f, 1}, {0.5f, 0.8f, 1}, true, "lying in the upper z face"},
        {{0.2f, 0.2f, 0}, {0.8f, 0.2f, 0}, {0.5f, 0.8f, 0}, true, "lying in the lower z face"},
        {{1, 1, 1}, {2, 1, 2}, {1, 2, 2}, true, "touching only the corner point (1,1,1)"},
        {{2, 2, 2}, {-1, 2, 2}, {2, -1, 2}, false, "plane beside the box"},
        {{0.2f, 0.2f, 1.001f}, {0.8f, 0.2f, 1.001f}, {0.5f, 0.8f, 1.5f}, false,
         "vertex range ends 0.001 short of the z face"},
        {{-1, 3, -1}, {3, -1, -1}, {3, 3, 3}, false,
         "large triangle whose vertex ranges cover the box but whose plane misses it"},
        {{3, -0.5f, 0.5f}, {-0.5f, 3, 0.5f}, {3, 3, 0.5f}, false, "rejected only by the edge axis (Q-P) x z"},
        {{2.5f, -0.5f, 0.5f}, {-0.5f, 2.5f, 0.5f}, {3, 3, 0.5f}, true, "first edge passes through x=y=1"},
        {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, true, "degenerate: segment through the box"},
        {{-1, 2, 0.5f}, {0.5f, 3.5f, 0.5f}, {0.5f, 3.5f, 0.5f}, false, "degenerate: segment beside the box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(TriangleBoxIntersection::Overlaps(lo, hi, c.p, c.q, c.r), c.overlaps);
        // The rotated order gives each edge another place in the calculation, so an axis left out
        // for one edge shows up here.
        EXPECT_EQ(TriangleBoxIntersection::Overlaps(lo, hi, c.r, c.p, c.q), c.overlaps) << "vertex order";
    }
}

TEST(TriangleBoxIntersection, IntervalsThatShareAnEndPointTouch) {
    struct Case {
        Vector2 i, j;
        int want;
        const char* why;
    };
    // The result is -1 for a gap, 0 for a shared end point and 1 for a real overlap.
    const Case cases[] = {
        {{0, 1}, {1, 2}, 0, "i ends where j begins"},
        {{1, 2}, {0, 1}, 0, "j ends where i begins"},
        {{2, 0}, {3, 1}, 1, "reversed components overlap"},
        {{0, 1}, {1.5f, 2}, -1, "gap after i"},
        {{1.5f, 2}, {0, 1}, -1, "gap before i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(TriangleBoxIntersection::CompareIntervals(c.i, c.j), c.want);
    }
    // On the axis (1,-1,0) a corner projects to x - y: lowest 0 - 2 = -2, highest 1 - 0 = 1, with
    // z playing no part.
    const Vector2 range = TriangleBoxIntersection::ProjectBox({0, 0, 0}, {1, 2, 3}, {1, -1, 0});
    EXPECT_EQ(range.x, -2.0f);
    EXPECT_EQ(range.y, 1.0f);
}
