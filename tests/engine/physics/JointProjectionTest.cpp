/*
 * Gives ProjectJoint a fully locked joint, once inside its tolerances and once outside, and
 * expects a corrected pose only for the second.
 */
#include <gtest/gtest.h>

#include "engine/physics/detail/JointProjection.h"

namespace {

using namespace detail;

TEST(JointProjection, PullsTheBodyBackOnlyPastTheTolerance) {
    ProjectionInput in;
    in.ownerAnchor = {0, 0.5f, 0};  // the joint sits 0.5 above the body's origin
    in.connectedFrame = {{0, 5, 0}, Quaternion::identity};
    for (bool& l : in.linearLocked) l = true;
    in.angularLocked = true;
    in.rotation = true;
    in.distance = 0.1f;
    in.angle = 10;

    in.owner = {{0.05f, 4.5f, 0}, Quaternion::identity};
    EXPECT_FALSE(ProjectJoint(in)) << "5 cm off: within the distance";

    // Breaks both limits: the 30° turn puts the anchor near (0.05, 4.83, 0), about 0.17 from the
    // joint against an allowed 0.1.
    in.owner = {{0.3f, 4.4f, 0}, Quaternion::AngleAxis(30, Vector3::forward)};
    const auto fixed = ProjectJoint(in);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->rotation, Quaternion::identity) << "30° past the 10° angle: turned back";
    EXPECT_EQ(fixed->position + fixed->rotation * in.ownerAnchor, Vector3(0, 5, 0)) << "anchor back on the joint";
}

}  // namespace
