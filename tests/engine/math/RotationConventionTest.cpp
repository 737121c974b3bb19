/*
 * Fixes the rotation conventions by turning known vectors and comparing where they land. Axes are
 * left-handed, Euler angles are in degrees and apply Z, then X, then Y, and a product applies its
 * right operand first. Quaternion and matrix forms must agree, so a sign or order changed in one
 * of them shows up here. The last test covers normalizing components whose squares don't fit in a
 * float.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace {

// Needs a tolerance because sines and cosines of float angles are inexact: the cosine of 90
// degrees doesn't come out as exactly 0.
void ExpectNear(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(Quaternion, EulerRotatesLeftHandedZThenXThenY) {
    struct Case { Vector3 euler; Vector3 in; Vector3 want; const char* why; };
    // The first three rows fix the sign of each axis, the last three the order. With Y before X,
    // the fourth row would turn forward to the right, where pitch can't move it, and give (1, 0,
    // 0).
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward, {1, 0, 0}, "yaw turns forward to the right"},
        {{90, 0, 0}, Vector3::forward, {0, -1, 0}, "pitch down turns forward to down"},
        {{0, 0, 90}, Vector3::right, {0, 1, 0}, "roll turns right to up"},
        {{90, 90, 0}, Vector3::forward, {0, -1, 0}, "X before Y: pitched straight down, yaw can't move it"},
        {{0, 90, 90}, Vector3::right, {0, 1, 0}, "Z before Y: rolled right stays up after yaw"},
        {{90, 0, 90}, Vector3::right, {0, 0, 1}, "Z then X: right rolled up then pitched forward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.want);
        // The matrix form agrees with the quaternion form.
        ExpectNear(Matrix4x4::Rotate(Quaternion::Euler(c.euler)).MultiplyVector(c.in), c.want);
    }
}

TEST(Quaternion, EulerAnglesRoundTripInto0To360) {
    struct Case { Vector3 in; Vector3 want; const char* why; };
    // Pitches stay within 90 degrees of level, 300 counting as -60. Beyond that a second set of
    // angles describes the same rotation, and the input need not come back.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}, "plain angles come back"},
        {{-10, 0, 0}, {350, 0, 0}, "negative wraps into [0, 360)"},
        {{0, -90, 0}, {0, 270, 0}, "negative yaw wraps"},
        {{10, 370, 725}, {10, 10, 5}, "over a turn wraps"},
        {{0, 0, 0}, {0, 0, 0}, "identity"},
        {{300, 200, 100}, {300, 200, 100}, "pitch within +-90 after wrapping"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        ExpectNear(e, c.want, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // Strictly below: a tiny negative angle plus 360 can round to exactly 360 in a float.
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(Quaternion, GimbalLockStillRebuildsTheSameRotation) {
    for (float x : {90.0f, -90.0f}) {
        const Quaternion q = Quaternion::Euler(x, 30, 20);
        // At a pitch of 90 or -90, yaw and roll turn about the same line, so many angle sets fit:
        // (90, 30, 20) equals (90, 10, 0). Only the rebuilt rotation can be compared, not the
        // angles.
        EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q) << x;
    }
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
    ExpectNear((yaw * pitch) * Vector3::forward, yaw * (pitch * Vector3::forward));
    // Pitch first sends forward down, where yaw leaves it. In the other order yaw sends it right,
    // where pitch leaves it.
    ExpectNear((yaw * pitch) * Vector3::forward, {0, -1, 0});
    ExpectNear((pitch * yaw) * Vector3::forward, {1, 0, 0});
}

TEST(Quaternion, LookRotationFacesForwardWithUpKept) {
    const Quaternion q = Quaternion::LookRotation({1, 0, 0}, Vector3::up);
    ExpectNear(q * Vector3::forward, {1, 0, 0});
    ExpectNear(q * Vector3::up, {0, 1, 0});
    ExpectNear(q.eulerAngles(), {0, 90, 0}, 1e-3f);
    // Forward parallel to up still gives a valid rotation.
    ExpectNear(Quaternion::LookRotation(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up);
}

TEST(Quaternion, FromToAngleSlerpRotateTowards) {
    ExpectNear(Quaternion::FromToRotation(Vector3::forward, Vector3::right) * Vector3::forward, Vector3::right);
    // Opposite vectors have a zero cross product, so it gives no axis to turn about. Any
    // perpendicular axis is a right answer, so only the place where forward lands is checked.
    ExpectNear(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::forward, Vector3::back);
    const Quaternion a = Quaternion::identity, b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.0f)), 30.0f, 1e-3f);
    // A step larger than the 90 degrees left stops at the target.
    EXPECT_TRUE(Quaternion::RotateTowards(a, b, 200.0f) == b);
    // Equality ignores the double cover.
    const Quaternion neg{-b.x, -b.y, -b.z, -b.w};
    // Confirms that the two really have opposite signs; Angle must still see one rotation.
    EXPECT_TRUE(Quaternion::Dot(neg, b) < 0.0f);
    EXPECT_NEAR(Quaternion::Angle(neg, b), 0.0f, 1e-3f);
    ExpectNear((Quaternion::Inverse(b) * b) * Vector3::forward, Vector3::forward);
}

TEST(Matrix4x4, TrsInverseAndPoints) {
    // Scale applies first, then rotation, then translation: forward (0, 0, 1) becomes (0, 0, 2),
    // then (2, 0, 0), then (3, 2, 3).
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    ExpectNear(m.MultiplyPoint3x4(Vector3::forward), {3, 2, 3});
    ExpectNear(m.inverse().MultiplyPoint3x4({3, 2, 3}), Vector3::forward);
    ExpectNear(m.lossyScale(), {2, 2, 2});
    ExpectNear(m.rotation() * Vector3::forward, {1, 0, 0});
    EXPECT_TRUE((m * m.inverse()).isIdentity() || (m * m.inverse()).GetColumn(3) == Vector4(0, 0, 0, 1));
    // Rotation and translation don't change the volume, so this is just 2 * 2 * 2.
    EXPECT_NEAR(m.determinant(), 8.0f, 1e-4f);
}

}  // namespace

// Found by fuzzing map scene files: components near the float limit squared to infinity and normalized
// to a zero rotation.
TEST(Quaternion, NormalizeOfHugeComponentsIsStillAUnitRotation) {
    struct Case {
        Quaternion q;
        Quaternion unit;
    };
    // Squaring 3e38 overflows, yet the direction is plain: two equal parts give 1/sqrt(2) each,
    // four give 1/2. A zero quaternion has no direction and becomes identity.
    const Case cases[] = {
        {{3e38f, 3e38f, 0, 0}, {0.70710677f, 0.70710677f, 0, 0}},
        {{0, 0, 0, -3.4e38f}, {0, 0, 0, -1}},
        {{2e38f, 2e38f, 2e38f, 2e38f}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {{0, 0, 0, 0}, Quaternion::identity},
    };
    for (const Case& c : cases) {
        const Quaternion n = Quaternion::Normalize(c.q);
        // Compared by component, as an angle between rotations would let a flipped sign through.
        EXPECT_NEAR(n.x, c.unit.x, 1e-6f);
        EXPECT_NEAR(n.y, c.unit.y, 1e-6f);
        EXPECT_NEAR(n.z, c.unit.z, 1e-6f);
        EXPECT_NEAR(n.w, c.unit.w, 1e-6f);
    }
}
