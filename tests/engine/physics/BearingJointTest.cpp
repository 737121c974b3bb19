/*
 * Checks that a ConfigurableJoint with one free angular axis works as a bearing under the four
 * drive presets. Single wheels jointed to the world show free spinning, speed control and angle
 * holding; chains of ten links show that joints stay together when they load one another. The
 * tests build the bodies, set the joint, advance the simulation in 0.02 s steps and compare
 * angles, speeds and positions with what the drive should give. Many limits are sampled at each
 * step, so a brief jump fails a test even if the end state is right.
 */
#include "PhysicsTestScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/ConfigurableJoint.h"

namespace {

// The game's bearing drive presets: spring, damper, maximum force.
constexpr JointDrive kFree{0, 0, 50000};
// Without a spring there is no angle to return to: the damper acts on the difference from the
// target speed, so this preset drives speed.
constexpr JointDrive kEngine{0, 50000, 50000};
// The damper dominates: the angle error shrinks with a time constant of 50000 / 200000 = 0.25 s.
constexpr JointDrive kSeat{200000, 50000, 50000};
// 5000 / 2000000 = 0.0025 s, shorter than one 0.02 s step; the force cap is also a tenth of the
// other presets'.
constexpr JointDrive kController{2000000, 5000, 5000};

class Bearing : public PhysicsScene {
protected:
    // A 10 kg wheel (1 × 1 × 0.2 m box) held to the world at its centre, free about Z only.
    ConfigurableJoint* Wheel(const Vector3& at, const JointDrive& drive) {
        Rigidbody* wheel = DynamicBox("Wheel", at, {1, 1, 0.2f}, 10.0f);
        auto* joint = wheel->gameObject()->AddComponent<ConfigurableJoint>();
        joint->SetXMotion(ConfigurableJointMotion::Locked);
        joint->SetYMotion(ConfigurableJointMotion::Locked);
        joint->SetZMotion(ConfigurableJointMotion::Locked);
        joint->SetAngularXMotion(ConfigurableJointMotion::Locked);
        joint->SetAngularYMotion(ConfigurableJointMotion::Locked);
        joint->SetAngularZMotion(ConfigurableJointMotion::Free);
        joint->SetAngularXDrive(drive);
        // The free Z axis takes its drive from this YZ setting; the X drive above belongs to an
        // axis that is locked.
        joint->SetAngularYZDrive(drive);
        return joint;
    }
    static Rigidbody* Body(ConfigurableJoint* j) { return j->GetComponent<Rigidbody>(); }
    // Signed angle of the wheel about world Z from its start, degrees.
    static float AngleZ(ConfigurableJoint* j) { return j->currentAngles().z; }
};

TEST_F(Bearing, FreeWheelSpinsFreelyAndStaysOnItsAxle) {
    const Vector3 at{0, 3, 0};
    ConfigurableJoint* joint = Wheel(at, kFree);
    Rigidbody* wheel = Body(joint);
    // Drag would slow the wheel over the 10 s and look like torque from the bearing.
    wheel->SetAngularDrag(0);
    wheel->SetAngularVelocity({0, 0, 5});
    float maxDrift = 0;
    for (int i = 0; i < 500; ++i) {  // 10 s, hanging on the joint under its weight
        Steps(1);
        maxDrift = std::max(maxDrift, Vector3::Distance(wheel->worldCenterOfMass(), at));
    }
    EXPECT_NEAR(wheel->angularVelocity().z, 5.0f, 0.05f) << "no drive torque on a free bearing";
    EXPECT_LT(std::abs(wheel->angularVelocity().x) + std::abs(wheel->angularVelocity().y), 1e-3f);
    EXPECT_LT(maxDrift, 0.001f);
}

TEST_F(Bearing, FreeWheelIsTurnedByAnOffCentreWeight) {
    // The free preset has a maximum force but neither spring nor damper: it must not hold the wheel.
    ConfigurableJoint* joint = Wheel({0, 3, 0}, kFree);
    joint->SetAnchor({0.4f, 0, 0});  // hung 0.4 m off its centre: gravity swings it
    Seconds(0.5f);
    // The absolute value leaves the direction of the swing out of the check.
    EXPECT_GT(std::abs(AngleZ(joint)), 20.0f);
}

TEST_F(Bearing, EnginePresetReachesItsTargetSpeedWithinHalfASecond) {
    ConfigurableJoint* joint = Wheel({0, 3, 0}, kEngine);
    joint->SetTargetAngularVelocity({0, 0, 2});
    Seconds(0.5f);
    EXPECT_NEAR(Body(joint)->angularVelocity().z, 2.0f, 0.02f);
    Seconds(2.0f);
    EXPECT_NEAR(Body(joint)->angularVelocity().z, 2.0f, 0.02f) << "and holds it";
}

TEST_F(Bearing, PositionPresetsHoldTheirTargetAngle) {
    struct Case {
        JointDrive drive;
        float settle;  // seconds until within 0.5°
        const char* why;
    };
    const Case cases[] = {
        {kController, 1.0f, "controller: stiff spring, small damper; settles in a few steps"},
        // damper / spring = 0.25 s: an exact drive is 0.8° short after 1 s, within 0.5° after 1.2 s.
        {kSeat, 1.5f, "seat: overdamped, time constant 0.25 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both cases put their wheel at the same place, so the previous one has to go first.
        Engine::Reset();
        ConfigurableJoint* joint = Wheel({0, 3, 0}, c.drive);
        joint->SetTargetRotation(Quaternion::AngleAxis(45, Vector3::forward));
        Seconds(c.settle);
        // For the seat preset an exact drive is 45° × e^(-1.5 / 0.25), about 0.11°, short at this
        // point, inside the tolerance.
        EXPECT_NEAR(AngleZ(joint), 45.0f, 0.5f);
        // The wheel's own X axis after the turn. At 45° its y is sin 45° = 0.707, and a turn the
        // other way would make it negative, so this checks the sign of the angle independently of
        // currentAngles.
        const Vector3 wheelForward = Body(joint)->rotation() * Vector3::right;
        EXPECT_GT(wheelForward.y, 0.7f) << "turned towards +Y: positive about Z";
        float worst = 0;
        for (int i = 0; i < 3000; ++i) {  // 60 s
            Steps(1);
            const float a = AngleZ(joint);
            // Needed before the max below: std::max(worst, NaN) returns worst, so a broken angle
            // would otherwise go unnoticed.
            ASSERT_TRUE(std::isfinite(a));
            worst = std::max(worst, std::abs(a - 45.0f));
        }
        EXPECT_LT(worst, 0.5f) << "steady over 60 s";
        EXPECT_LT(Body(joint)->angularVelocity().magnitude(), 1e-3f);
    }
}

TEST_F(Bearing, UpFacedBearingTurnsAboutYPastNinetyDegrees) {
    // Up and Bottom bearings free the Y axis; it must turn all the way round.
    Rigidbody* wheel = DynamicBox("Wheel", {0, 3, 0}, {1, 0.2f, 1}, 10.0f);
    auto* joint = wheel->gameObject()->AddComponent<ConfigurableJoint>();
    // Locks the five axes other than angular Y through pointers to the setters.
    for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                     &ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularZMotion})
        (joint->*set)(ConfigurableJointMotion::Locked);
    joint->SetAngularYMotion(ConfigurableJointMotion::Free);
    joint->SetAngularYZDrive(kEngine);
    joint->SetTargetAngularVelocity({0, 3, 0});
    float turned = 0;
    Quaternion last = wheel->rotation();
    for (int i = 0; i < 150; ++i) {  // 3 s at 3 rad/s: more than a full turn
        Steps(1);
        // Adds up the small turns because the angle between two rotations cannot show more than
        // half a turn. At 3 rad/s a step is about 3.4°, and 150 steps make about 516°, well over
        // the 400° asked for.
        turned += Quaternion::Angle(last, wheel->rotation());
        last = wheel->rotation();
    }
    EXPECT_GT(turned, 400.0f);
    EXPECT_NEAR(wheel->angularVelocity().y, 3.0f, 0.05f);
    // Turning about Y leaves the wheel's up axis where it was; a tilt about X or Z would move it.
    EXPECT_LT((wheel->rotation() * Vector3::up - Vector3::up).magnitude(), 1e-3f) << "the locked axes stay put";
}

TEST_F(Bearing, ChainsOfTenStayStable) {
    struct Case {
        JointDrive drive;
        const char* why;
    };
    const Case cases[] = {
        {kFree, "free links falling from horizontal and swinging"},
        {kController, "controller links holding their angles against the chain's weight"},
        {kEngine, "engine links each turning at 1 rad/s against the next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Engine::Reset();
        Rigidbody* prev = nullptr;
        std::vector<Rigidbody*> links;
        for (int i = 0; i < 10; ++i) {
            // A horizontal chain along +X at height 5, 0.5 m links, each jointed at its left end.
            Rigidbody* link = DynamicBox("Link", {0.25f + 0.5f * i, 5, 0}, {0.5f, 0.2f, 0.2f}, 5.0f);
            auto* j = link->gameObject()->AddComponent<ConfigurableJoint>();
            // Null for the first link, which is therefore held to the world; the others hang on
            // the link before them.
            j->SetConnectedBody(prev);
            // The left end of a link meets the right end of the one before: link 1 is centred at x
            // = 0.75 and starts at 0.5, where link 0 (centre 0.25) ends.
            j->SetAnchor({-0.25f, 0, 0});
            for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion,
                             &ConfigurableJoint::SetZMotion, &ConfigurableJoint::SetAngularXMotion,
                             &ConfigurableJoint::SetAngularYMotion})
                (j->*set)(ConfigurableJointMotion::Locked);
            j->SetAngularZMotion(ConfigurableJointMotion::Free);
            j->SetAngularXDrive(c.drive);
            j->SetAngularYZDrive(c.drive);
            if (c.drive == kEngine) j->SetTargetAngularVelocity({0, 0, 1});
            links.push_back(link);
            prev = link;
        }
        float worstGap = 0, highestLate = -1e9f;
        for (int s = 0; s < 1000; ++s) {  // 20 s
            Steps(1);
            // Starts at 1 because the gap is measured between neighbours; the first link's hold on
            // the world is not part of it.
            for (size_t i = 1; i < links.size(); ++i) {
                const Vector3 endOfPrev = links[i - 1]->transform()->TransformPoint({0.25f, 0, 0});
                const Vector3 startOfThis = links[i]->transform()->TransformPoint({-0.25f, 0, 0});
                worstGap = std::max(worstGap, Vector3::Distance(endOfPrev, startOfThis));
            }
            // The first 10 s are left out, so the height is judged in the later motion, after the
            // first fall.
            if (s >= 500)
                for (Rigidbody* link : links) highestLate = std::max(highestLate, link->position().y);
        }
        for (Rigidbody* link : links) {
            // The maxima above skip NaN, so lost positions have to be caught here.
            ASSERT_TRUE(std::isfinite(link->position().x) && std::isfinite(link->position().y));
            EXPECT_LT(link->velocity().magnitude(), 30.0f);
        }
        EXPECT_LT(worstGap, 0.06f) << "links stay joined, a few cm at most while whipping";
        EXPECT_LT(highestLate, 5.0f + 0.5f) << "no energy is gained: nothing rises far above the start";
    }
}

}  // namespace
