/*
 * Pins down the numeric conventions of the math helpers: how halves round, how angles wrap, how
 * much tolerance comparisons have and which ends of a range count. The tests share no state and
 * compare known inputs with results worked out by hand. Changing one of these conventions changes
 * results for callers even when the new answer looks just as reasonable.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"
#include "engine/math/Plane.h"
#include "engine/math/Random.h"

namespace {

TEST(Mathf, RoundsHalvesToEven) {
    struct Case { float in; int want; const char* why; };
    // The last row rules out rounding by adding 0.5 and taking the floor: floats near 1e7 are 1
    // apart, so 10000001.5 would itself round to 10000002.
    const Case cases[] = {
        {2.5f, 2, "half goes to even below"}, {3.5f, 4, "half goes to even above"},
        {-1.5f, -2, "negative half to even"}, {-2.5f, -2, "negative half to even towards zero"},
        {0.5f, 0, "half of zero"}, {2.4999f, 2, "under a half"}, {2.5001f, 3, "over a half"},
        {-0.4f, 0, "small negative"}, {1e7f + 1.0f, 10000001, "large integral value unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.want);
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, AnglesAndInterpolation) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // Goes the short way, 350 + 20 * 0.5, and doesn't wrap the result back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10) << "clamped";
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // A purely relative tolerance would be next to nothing this close to zero, so an absolute one
    // must apply too.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-45f));
    float vel = 0;
    float x = 0;
    // vel carries the speed from one call to the next. 200 steps of 0.02 s make 4 s, many times
    // the smoothing time of 0.3 s.
    for (int i = 0; i < 200; ++i) x = Mathf::SmoothDamp(x, 10, vel, 0.3f, 0.02f);
    EXPECT_NEAR(x, 10, 1e-2f);
    EXPECT_LE(x, 10.0f) << "never overshoots";
}

TEST(Vector3, NormalizeOfTinyIsZeroAndEqualityIsApproximate) {
    // Needs the exact comparison, as == would already take the unnormalized vector for zero.
    EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized().ExactlyEquals(Vector3::zero));
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.0001f));
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::right), 90, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90, 1e-4f)
        << "left-handed: forward to right is a positive turn about up";
    EXPECT_TRUE(Vector3::Cross(Vector3::up, Vector3::forward) == Vector3::right);
}

TEST(Random, SeededSequencesRepeatAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextUInt(), b.NextUInt());
    Random r(7);
    for (int i = 0; i < 1000; ++i) {
        // The int range leaves out its upper end, while the float range may return it.
        const int v = r.Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        const float f = r.Range(-2.0f, 2.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(Bounds, EncapsulateContainsAndRays) {
    // Built from centre and full size, so this box runs from -1 to 1 on each axis.
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(b.max() == Vector3(3, 1, 1));
    float d = 0;
    EXPECT_TRUE(b.IntersectRay(Ray({-5, 0, 0}, Vector3::right), d));
    // The ray starts at x = -5 and enters at x = -1.
    EXPECT_NEAR(d, 4, 1e-5f);
    EXPECT_FALSE(b.IntersectRay(Ray({-5, 5, 0}, Vector3::right), d));
    Plane p(Vector3::up, Vector3(0, 1, 0));
    EXPECT_TRUE(p.Raycast(Ray({0, 5, 0}, Vector3::down), d));
    EXPECT_NEAR(d, 4, 1e-5f);
    EXPECT_FALSE(p.Raycast(Ray({0, 5, 0}, Vector3::up), d));
}

TEST(Color32, ConvertsWithRoundingAndClamping) {
    const Color32 c = Color(1.5f, -1.0f, 0.5f, 1.0f);
    EXPECT_EQ(c, Color32(255, 0, 128, 255));  // 127.5 rounds to even 128
    const Color back = Color32(255, 0, 51, 255);
    EXPECT_NEAR(back.b, 0.2f, 1e-6f);
}

}  // namespace
