/*
 * Checks the mass helpers on their own, with no scene: elements built from a centre, a rotation
 * and dimensions go to ComputeMassFrame with a total mass, and the centre, moments and axis
 * rotation it returns are compared with values worked by hand. Volumes act as weights, so an
 * element's share of the mass follows from its size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/detail/MassProperties.h"

namespace {

using namespace detail;

TEST(MassProperties, CentreIsTheVolumeWeightedMeanUnlessFixed) {
    const std::vector<MassElement> cells = {
        BoxElement({0.25f, 0.25f, 0.25f}, Quaternion::identity, {0.5f, 0.5f, 0.5f}),
        BoxElement({0.75f, 0.25f, 0.25f}, Quaternion::identity, {0.5f, 0.5f, 0.5f}),
        BoxElement({2.0f, 0.25f, 0.25f}, Quaternion::identity, {1.0f, 1.0f, 1.0f}),  // 8 cells' volume
    };
    // The small cubes have volume 0.125 and the large one 1, so the weights are 1 : 1 : 8 and x =
    // 17 / 10 = 1.7.
    EXPECT_EQ(ComputeMassFrame(cells, 10).centerOfMass, Vector3((0.25f + 0.75f + 8 * 2.0f) / 10, 0.25f, 0.25f));
    EXPECT_EQ(ComputeMassFrame(cells, 10, Vector3(1, 2, 3)).centerOfMass, Vector3(1, 2, 3));
    EXPECT_EQ(ComputeMassFrame({}, 10).centerOfMass, Vector3::zero) << "no colliders: the origin";
}

TEST(MassProperties, InertiaAddsTheParallelAxisTermAndFindsPrincipalAxes) {
    // Two 1 m cubes side by side along X, 2 kg in all: about the centre,
    // Ixx = 2·(1+1)/12, Iyy = Izz = 2·(1+1)/12 + 2·0.5².
    const std::vector<MassElement> pair = {
        BoxElement({-0.5f, 0, 0}, Quaternion::identity, {1, 1, 1}),
        BoxElement({0.5f, 0, 0}, Quaternion::identity, {1, 1, 1}),
    };
    const MassFrame f = ComputeMassFrame(pair, 2);
    EXPECT_NEAR(f.inertia.x, 2 * 2 / 12.0f, 1e-5f);
    EXPECT_NEAR(f.inertia.y, 2 * 2 / 12.0f + 0.5f, 1e-5f);
    EXPECT_EQ(f.inertiaRotation, Quaternion::identity) << "grid-aligned: the body axes";

    // The same pair along the XY diagonal: the long axis is found again.
    const Quaternion q = Quaternion::AngleAxis(45, Vector3::forward);
    const std::vector<MassElement> turned = {
        BoxElement(q * Vector3(-0.5f, 0, 0), q, {1, 1, 1}),
        BoxElement(q * Vector3(0.5f, 0, 0), q, {1, 1, 1}),
    };
    const MassFrame g = ComputeMassFrame(turned, 2);
    const Vector3 moments = g.inertia;
    // The moments may come back in any order, so the smallest is looked up; it belongs to the long
    // axis, which gets no parallel-axis term.
    const float small = std::min({moments.x, moments.y, moments.z});
    EXPECT_NEAR(small, 2 * 2 / 12.0f, 1e-4f);
    int axis = moments.x == small ? 0 : (moments.y == small ? 1 : 2);
    Vector3 unit;
    unit[axis] = 1;
    const Vector3 longAxis = g.inertiaRotation * unit;
    // An axis has no sign, so either direction along it is accepted.
    EXPECT_NEAR(std::abs(Vector3::Dot(longAxis, q * Vector3::right)), 1.0f, 1e-4f);
}

TEST(MassProperties, PrimitiveVolumes) {
    EXPECT_NEAR(SphereElement({}, 1).volume, 4.18879f, 1e-4f);
    // The height of 2 includes the caps: less two radii of 0.5 it leaves a cylinder 1 long, and
    // the two half spheres make one of radius 0.5, an eighth of the unit sphere.
    EXPECT_NEAR(CapsuleElement({}, {}, 0.5f, 2, 1).volume, 3.14159f * 0.25f * 1 + 4.18879f / 8, 1e-4f);
    EXPECT_NEAR(BoxElement({}, {}, {1, 2, 3}).volume, 6, 1e-6f);
}

}  // namespace
