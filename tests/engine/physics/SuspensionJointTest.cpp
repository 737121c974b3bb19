/*
 * Exercises ConfigurableJoint between two rigidbodies by stepping a real scene and looking at
 * where the bodies end up, whether they sleep and whether they collide. It covers a load settling
 * on a soft limit, changes to the joint while the scene runs, a move to another carrier, and
 * bodies that switch between kinematic and dynamic. In most tests a kinematic body holds one end
 * still, so that the motion of the other can be worked out by hand.
 */
#include "PhysicsTestScene.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"

namespace {

class JointScene : public PhysicsScene {
protected:
    static void LockAll(ConfigurableJoint* j) {
        // The setters share one signature, so a list of member pointers lets one loop call each of
        // them on the joint.
        for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                         &ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion,
                         &ConfigurableJoint::SetAngularZMotion})
            (j->*set)(ConfigurableJointMotion::Locked);
    }

    // The game's suspension: the lower part slides along Y against a soft limit.
    static ConfigurableJoint* Suspension(Rigidbody* part, Rigidbody* carrier, float spring) {
        auto* j = part->gameObject()->AddComponent<ConfigurableJoint>();
        j->SetConnectedBody(carrier);
        LockAll(j);
        // Has to follow LockAll, which would lock Y again.
        j->SetYMotion(ConfigurableJointMotion::Limited);
        // The part may slide 0.01 m freely; past that the spring and damper set next push back,
        // which makes the stop a soft one.
        j->SetLinearLimit({0.01f, 0, 0});
        j->SetLinearLimitSpring({spring, 0.9f});
        j->SetEnableCollision(true);
        j->SetEnablePreprocessing(false);
        j->SetProjectionMode(JointProjectionMode::PositionAndRotation);
        return j;
    }
};

// Counts the contacts that begin on its own object. A contact that lasts adds one, not one per
// step.
class Counter final : public Component {
public:
    int enters = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
};

TEST_F(JointScene, SuspensionSettlesUnderItsLoadAndTakesANewSpringAtRunTime) {
    // A kinematic carrier holds a 5 kg load half a metre below it.
    Rigidbody* carrier = DynamicBox("Carrier", {0, 5, 0}, {1, 0.2f, 1}, 50);
    carrier->SetIsKinematic(true);
    Rigidbody* part = DynamicBox("Part", {0, 4.5f, 0}, {0.4f, 0.4f, 0.4f}, 5);
    ConfigurableJoint* joint = Suspension(part, carrier, 2000);

    // Sag over one second: its middle and its swing.
    struct Window {
        float mid, swing;
    };
    // Each call advances the scene by 50 steps, one second, while it measures, so calling it also
    // moves the test on in time.
    auto window = [&] {
        // The extremes start the wrong way round, so the first sample replaces both.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 50; ++i) {
            Steps(1);
            const float sag = 4.5f - part->position().y;
            lo = std::min(lo, sag);
            hi = std::max(hi, sag);
        }
        return Window{0.5f * (lo + hi), hi - lo};
    };
    // Past the 0.01 m free travel the spring carries the weight: x = 0.01 + m·g / k. The damper
    // (0.9) is light, so the bounce dies slowly; it must only ever shrink.
    float lastSwing = 1e9f;
    for (int s = 0; s < 6; ++s) {
        const Window w = window();
        SCOPED_TRACE(s);
        // 5 · 9.81 / 2000 is about 0.0245, so the middle of the swing should lie near 0.0345 m.
        EXPECT_NEAR(w.mid, 0.01f + 5 * 9.81f / 2000, 0.005f);
        EXPECT_LT(w.swing, lastSwing);
        lastSwing = w.swing;
        ASSERT_LT(std::abs(part->position().x) + std::abs(part->position().z), 1e-3f) << "locked sideways";
    }

    // Put to sleep by hand, with no step before the check, so the new spring is the one thing that
    // can have woken the body.
    part->Sleep();
    ASSERT_TRUE(part->IsSleeping());
    joint->SetLinearLimitSpring({4000, 0.9f});
    EXPECT_FALSE(part->IsSleeping()) << "a new spring wakes the body";
    Seconds(4.0f);
    // Twice the stiffness halves the stretch to about 0.0123, which gives a sag near 0.0223 m. The
    // four seconds before let the bounce from the change die down.
    EXPECT_NEAR(window().mid, 0.01f + 5 * 9.81f / 4000, 0.005f) << "and takes effect";
}

TEST_F(JointScene, ChangingTheSpringWakesBothJoinedBodies) {
    Ground();
    // The carrier stays dynamic here, since the test needs two bodies that can both sleep and
    // wake. The part stands on the ground with its top at 0.4, just under the carrier's underside
    // at 0.5.
    Rigidbody* carrier = DynamicBox("Carrier", {0, 0.6f, 0}, {2, 0.2f, 2}, 50);
    Rigidbody* part = DynamicBox("Part", {0, 0.2f, 0}, {0.4f, 0.4f, 0.4f}, 5);
    ConfigurableJoint* joint = Suspension(part, carrier, 2000);
    Steps(2);
    carrier->Sleep();
    part->Sleep();
    ASSERT_TRUE(carrier->IsSleeping() && part->IsSleeping());
    joint->SetLinearLimitSpring({3000, 0.9f});
    EXPECT_FALSE(carrier->IsSleeping());
    EXPECT_FALSE(part->IsSleeping());
}

TEST_F(JointScene, EnableCollisionDecidesWhetherJoinedBodiesTouch) {
    struct Case {
        bool enable;
        bool touches;
        const char* why;
    };
    const Case cases[] = {
        {false, false, "off: the overlapping joined bodies never collide"},
        {true, true, "on: they do (the case above is not vacuous)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both cases run inside one test, so the fixture's reset does not come between them.
        // Without this one, the first pair would still be standing where the second is built.
        Engine::Reset();
        Rigidbody* a = DynamicBox("A", {0, 5, 0}, {1, 1, 1}, 5);
        a->SetIsKinematic(true);
        Rigidbody* b = DynamicBox("B", {0.6f, 5, 0}, {1, 1, 1}, 5);  // overlaps A by 0.4 m
        auto* counter = b->gameObject()->AddComponent<Counter>();
        auto* j = b->gameObject()->AddComponent<ConfigurableJoint>();
        j->SetConnectedBody(a);
        j->SetAngularZMotion(ConfigurableJointMotion::Free);  // a hinge: free to swing into A
        for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                         &ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion})
            (j->*set)(ConfigurableJointMotion::Locked);
        j->SetEnableCollision(c.enable);
        Seconds(1.0f);
        EXPECT_EQ(counter->enters > 0, c.touches);
    }
}

TEST_F(JointScene, SwitchingEnableCollisionAtRunTimeTakesEffect) {
    Rigidbody* a = DynamicBox("A", {0, 5, 0}, {1, 1, 1}, 5);
    a->SetIsKinematic(true);
    Rigidbody* b = DynamicBox("B", {0.6f, 5, 0}, {1, 1, 1}, 5);
    // With no gravity and all axes locked, B stays where it overlaps A, so a change in the count
    // has to come from the collision switch.
    b->SetUseGravity(false);
    auto* counter = b->gameObject()->AddComponent<Counter>();
    auto* j = b->gameObject()->AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(a);
    LockAll(j);
    Seconds(0.5f);
    // The switch has not been touched yet: by default joined bodies do not collide, even though
    // these overlap by 0.4 m.
    EXPECT_EQ(counter->enters, 0);
    j->SetEnableCollision(true);
    Seconds(0.5f);
    // Exactly one, because the overlap lasts from the moment the switch takes effect.
    EXPECT_EQ(counter->enters, 1);
}

TEST_F(JointScene, ReattachingToAnotherBodyKeepsTheHangingBodyInPlace) {
    Rigidbody* first = DynamicBox("First", {0, 5, 0}, {1, 0.2f, 1}, 20);
    first->SetIsKinematic(true);
    Rigidbody* second = DynamicBox("Second", {3, 6, 1}, {1, 0.2f, 1}, 20);
    second->SetIsKinematic(true);
    Rigidbody* hanging = DynamicBox("Hanging", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, 5);
    auto* j = hanging->gameObject()->AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(first);
    LockAll(j);
    Seconds(1.0f);
    const Vector3 before = hanging->position();
    const Quaternion turnBefore = hanging->rotation();

    // The joint has to take its offset from where the bodies are now. Keeping the old one, 1 m
    // below the carrier, would drag the hanging body to (3, 5, 1).
    j->SetConnectedBody(second);
    Seconds(1.0f);
    EXPECT_LT(Vector3::Distance(hanging->position(), before), 0.002f);
    EXPECT_LT(Quaternion::Angle(hanging->rotation(), turnBefore), 0.2f);

    // It now follows the second body, not the first.
    second->MovePosition({3, 7, 1});
    first->MovePosition({0, 0, 0});
    Seconds(1.0f);
    // The second body rises by 1 m while the first drops by 5 m, so the direction and size of the
    // move tell which one holds the joint.
    EXPECT_NEAR(hanging->position().y, before.y + 1.0f, 0.01f);
}

TEST_F(JointScene, KinematicSwitchWithAJointAttachedKeepsTheJoint) {
    Rigidbody* carrier = DynamicBox("Carrier", {0, 5, 0}, {1, 0.2f, 1}, 20);
    carrier->SetIsKinematic(true);
    Rigidbody* part = DynamicBox("Part", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, 5);
    auto* j = part->gameObject()->AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(carrier);
    LockAll(j);
    Seconds(0.5f);
    part->SetIsKinematic(true);
    Seconds(0.5f);
    part->SetIsKinematic(false);
    carrier->SetIsKinematic(false);
    // Without gravity on either body, the velocity given below is all that sets the pair moving.
    carrier->SetUseGravity(false);
    part->SetUseGravity(false);
    carrier->SetVelocity({1, 0, 0});
    Seconds(1.0f);
    // The pair moves as one rigid piece (it also turns: the push is off its centre).
    const Vector3 rel = carrier->transform()->InverseTransformPoint(part->position());
    // Measured in the carrier's own frame, so the turning of the pair does not count. The part
    // began 1 m below the carrier, hence (0, −1, 0).
    EXPECT_LT(Vector3::Distance(rel, {0, -1, 0}), 0.01f) << "still joined after both switches";
    // Guards against a pass in which nothing moved at all.
    EXPECT_GT(Vector3::Distance(part->position(), {0, 4, 0}), 0.2f) << "and carried along";
}

}  // namespace
