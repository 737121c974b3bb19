/*
 * Drives a CharacterController through walls, steps, slopes, triggers and a moving crate, and
 * checks where it ends up and which callbacks arrive. Player builds the controller together with a
 * Walker, which moves it in each fixed step by the wish velocity a test has set and records hits
 * and trigger events. A test usually lets the character settle, sets wish, runs the simulation and
 * compares the feet position with the geometry. The distances follow from speed times time, so
 * changing a speed, a duration or a box means working out the limits again.
 */
#include "PhysicsTestScene.h"

#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/ControllerColliderHitHandler.h"
#include "engine/scene/Behaviour.h"

namespace {

// Walks the controller each fixed step like the player does: horizontal input, gravity -10 m/s.
class Walker final : public Behaviour {
public:
    // Wanted velocity in metres per second; it stays in force until a test changes it.
    Vector3 wish;
    std::vector<std::string> hitNames;
    int ladderEnters = 0, ladderExits = 0;
    void FixedUpdate() override {
        auto* cc = GetComponent<CharacterController>();
        // The downward speed is constant and does not build up. It presses the controller to the
        // ground in each step, also while walking: with a wish of 4 along X, a 0.02 s step asks
        // for 0.08 m forward and 0.2 m down.
        cc->Move((wish + Vector3(0, -10, 0)) * Time::fixedDeltaTime());
    }
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        hitNames.push_back(hit.collider() ? hit.collider()->gameObject()->name() : "?");
    }
    // Counts any trigger, whatever its name; the tests place one at most.
    void OnTriggerEnter(Collider&) override { ++ladderEnters; }
    void OnTriggerExit(Collider&) override { ++ladderExits; }
};

class HitCounter final : public Behaviour {
public:
    int hits = 0;
    void OnControllerColliderHit(const ControllerColliderHit&) override { ++hits; }
};

// Written against the old mix-in: its one override serves both bases.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
class LegacyHitListener final : public Behaviour, public ControllerColliderHitHandler {
public:
    int hits = 0;
    void OnControllerColliderHit(const ControllerColliderHit&) override { ++hits; }
};
#pragma GCC diagnostic pop

class Character : public PhysicsScene {
protected:
    // The capsule is 2 m high with its centre 1 m up, so the object's position is the point at its
    // feet. The Walker is handed back through the reference and looks up the controller on its own
    // object, so both must be on the same one.
    CharacterController* Player(const Vector3& feet, Walker*& walker) {
        GameObject* p = GameObject::Create("Player");
        p->transform()->SetPosition(feet);
        auto* cc = p->AddComponent<CharacterController>();
        cc->SetHeight(2);
        cc->SetRadius(0.4f);
        cc->SetCenter({0, 1, 0});
        walker = p->AddComponent<Walker>();
        return cc;
    }
    static Vector3 Feet(CharacterController* cc) { return cc->transform()->position(); }

    // A ramp rising along +X at `degrees`, its foot at x = 2.
    static void Ramp(float degrees) {
        GameObject* ramp = GameObject::Create("Ramp");
        const float len = 10;
        const float rad = degrees * Mathf::Deg2Rad;
        // The box is placed by its centre, half its length up the slope from the foot. At 30° that
        // is (2 + 4.33, 2.5), and the upper end lies at about (10.66, 5).
        ramp->transform()->SetPosition({2 + std::cos(rad) * len * 0.5f, std::sin(rad) * len * 0.5f, 0});
        ramp->transform()->SetRotation(Quaternion::AngleAxis(degrees, Vector3::forward));
        ramp->AddComponent<BoxCollider>()->SetSize({len, 0.02f, 4});
    }
};

TEST_F(Character, StandsOnTheGroundAndWalkingIntoAWallStops) {
    Ground();
    StaticBox("Wall", {3, 1, 0}, {1, 4, 10});  // its near face at x = 2.5
    Walker* w = nullptr;
    CharacterController* cc = Player({0, 0.5f, 0}, w);
    // The 0.5 m drop at 10 m/s takes 0.05 s; the rest is time to settle.
    Seconds(0.5f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc).y, 0.0f, cc->skinWidth() + 0.01f);

    w->wish = {4, 0, 0};
    Seconds(2.0f);
    // With radius 0.4 the centre can come no nearer than x = 2.1. Unhindered, 4 m/s for 2 s would
    // have carried it to 8, so the wall is what stops it.
    EXPECT_LT(Feet(cc).x, 2.5f - cc->radius() + 0.001f) << "never into the wall";
    EXPECT_GT(Feet(cc).x, 2.5f - cc->radius() - cc->skinWidth() - 0.05f) << "but right up to it";
    EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_LT(std::abs(cc->velocity().x), 0.1f) << "stopped";
    EXPECT_NE(std::find(w->hitNames.begin(), w->hitNames.end(), "Wall"), w->hitNames.end());
}

TEST_F(Character, HitsReachTheHookOnlyOnTheControllersObject) {
    Ground();
    GameObject* wall = StaticBox("Wall", {3, 1, 0}, {1, 4, 10});
    auto* onWall = wall->AddComponent<HitCounter>();  // a receiver elsewhere hears nothing
    Walker* w = nullptr;
    CharacterController* cc = Player({0, 0, 0}, w);
    auto* legacy = cc->gameObject()->AddComponent<LegacyHitListener>();
    w->wish = {4, 0, 0};
    Seconds(1.5f);
    EXPECT_FALSE(w->hitNames.empty());
    // Equal counts also show that a listener with two bases gets a hit once and not once per base.
    EXPECT_EQ(legacy->hits, static_cast<int>(w->hitNames.size())) << "the old mix-in still receives every hit";
    EXPECT_EQ(onWall->hits, 0);
}

TEST_F(Character, SlidesAlongAWallHitAtAnAngle) {
    Ground();
    StaticBox("Wall", {3, 1, 0}, {1, 4, 10});
    Walker* w = nullptr;
    CharacterController* cc = Player({1.5f, 0, 0}, w);
    w->wish = {3, 0, 3};  // diagonally into the wall
    Seconds(1.0f);
    EXPECT_LT(Feet(cc).x, 2.5f - cc->radius() + 0.001f);
    // Contact comes after about 0.2 s, so most of the 3 m covered along Z is sliding; sticking to
    // the wall would leave it near 0.6.
    EXPECT_GT(Feet(cc).z, 2.5f) << "the part along the wall goes on";
}

TEST_F(Character, ClimbsAStepUpToItsStepOffset) {
    struct Case {
        float height;
        bool climbs;
        const char* why;
    };
    const Case cases[] = {
        {0.3f, true, "a 0.3 step with the default 0.3 step offset"},
        {0.15f, true, "a lower step"},
        {0.6f, false, "twice the step offset: a wall"},
        {0.45f, false, "above the step offset: the round bottom does not ride up its edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Engine::Reset();
        Ground();
        StaticBox("Step", {4, c.height * 0.5f, 0}, {4, c.height, 4});  // its edge at x = 2
        Walker* w = nullptr;
        CharacterController* cc = Player({0, 0, 0}, w);
        // Lets the character settle on the ground before it meets the step.
        Seconds(0.3f);
        w->wish = {2, 0, 0};
        // 2 m/s for 2 s gives 4 m, which ends on top of the step (x from 2 to 6) and not beyond
        // it.
        Seconds(2.0f);
        if (c.climbs) {
            EXPECT_GT(Feet(cc).x, 3.0f);
            EXPECT_NEAR(Feet(cc).y, c.height, cc->skinWidth() + 0.01f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            // The edge is at x = 2, so a blocked character has its centre short of it and its feet
            // still near the ground.
            EXPECT_LT(Feet(cc).x, 2.0f);
            EXPECT_LT(Feet(cc).y, 0.1f);
        }
    }
}

TEST_F(Character, WalksUpSlopesWithinTheLimitAndNotSteeperOnes) {
    struct Case {
        float degrees;
        bool climbs;
        const char* why;
    };
    const Case cases[] = {
        {30, true, "30° under the 45° slope limit"},
        {60, false, "60° over the limit: a wall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Engine::Reset();
        Ground();
        Ramp(c.degrees);
        Walker* w = nullptr;
        CharacterController* cc = Player({0, 0, 0}, w);
        Seconds(0.3f);
        w->wish = {2, 0, 0};
        Seconds(3.0f);
        if (c.climbs) {
            EXPECT_GT(Feet(cc).y, 1.0f);
            EXPECT_GT(Feet(cc).x, 3.5f);
        } else {
            // The step handling may still lift the character a little at the foot of the steep
            // ramp, so the limit is the step offset and not zero.
            EXPECT_LT(Feet(cc).y, cc->stepOffset()) << "no higher than a step lifts it";
            EXPECT_LT(Feet(cc).x, 2.5f);
        }
    }
}

TEST_F(Character, EntersAndLeavesATrigger) {
    Ground();
    GameObject* ladder = StaticBox("Ladder", {3, 1, 0}, {1, 2, 1});
    // StaticBox makes a solid box; the flag turns it into a trigger before the player exists.
    ladder->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Walker* w = nullptr;
    CharacterController* cc = Player({0, 0, 0}, w);
    w->wish = {3, 0, 0};
    // At 3 m/s the character is at x = 3 after 1 s, in the middle of the box from 2.5 to 3.5. The
    // further 1.5 s below take it well past, so one enter and one exit are due.
    Seconds(1.0f);
    EXPECT_EQ(w->ladderEnters, 1);
    EXPECT_EQ(w->ladderExits, 0);
    EXPECT_GT(Feet(cc).x, 2.5f) << "a trigger does not stop the controller";
    Seconds(1.5f);
    EXPECT_EQ(w->ladderExits, 1);
}

TEST_F(Character, PushesBodiesOutOfItsWayAsAKinematicObstacle) {
    Ground();
    Walker* w = nullptr;
    CharacterController* cc = Player({0, 0, 0}, w);
    Rigidbody* ball = DynamicBox("Crate", {3, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, 1);
    ball->gameObject()->GetComponent<BoxCollider>();
    Seconds(0.3f);
    // A crate thrown at the standing controller bounces off it.
    ball->SetVelocity({-5, 0, 0});
    Seconds(1.0f);
    // Still on the +X side it came from; a crate that went through would have a smaller x than the
    // feet.
    EXPECT_GT(ball->position().x, Feet(cc).x + 0.3f) << "it did not pass through";
}

}  // namespace
