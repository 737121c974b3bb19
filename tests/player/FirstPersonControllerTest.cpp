/*
 * Drives the first-person character with injected keys and mouse motion and checks how its body
 * moves, looks, crouches, falls, climbs and sounds. A typical test builds the ground, creates the
 * player, waits until it has settled, then holds or taps keys, advances the simulation and
 * measures the position of the feet. Input takes effect once steps have run, so the order of key
 * calls and steps is part of what is tested. The fall damage rule is also tested alone, by feeding
 * heights to a FallTracker.
 */
#include <optional>

#include "PlayerScene.h"
#include "core/EventBus.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/scene/LayerMask.h"
#include "player/character/FallTracker.h"
#include "player/character/Ladder.h"
#include "player/character/LocalPlayerCreatedEventArgs.h"

namespace {

class Controller : public PlayerScene {
protected:
    static void Hold(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) InputInjector::KeyDown(k);
    }
    static void Release(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) InputInjector::KeyUp(k);
    }
    static void Tap(KeyCode key) {
        InputInjector::KeyDown(key);
        Steps(1);
        InputInjector::KeyUp(key);
    }
    // Horizontal m/s over `seconds`, after the frames that bring the input and its analysis in.
    float MeasuredSpeed(float seconds = 1.0f) {
        Steps(3);
        const Vector3 start = Feet(fpc);
        Seconds(seconds);
        return HorizontalDistance(Feet(fpc), start) / seconds;
    }
};

TEST_F(Controller, GroundSpeedsFollowTheInputDirectionAndState) {
    struct Case {
        std::initializer_list<KeyCode> keys;
        bool crouched;
        float want;
        const char* why;
    };
    const Case cases[] = {
        {{KeyCode::W}, false, 4.25f, "walk"},
        {{KeyCode::S}, false, 2.55f, "straight back: walk x 0.6"},
        {{KeyCode::D}, false, 2.975f, "sideways: walk x 0.7"},
        {{KeyCode::W, KeyCode::LeftShift}, false, 8.75f, "run"},
        {{KeyCode::S, KeyCode::LeftShift}, false, 2.55f, "no running backwards"},
        {{KeyCode::W}, true, 1.9125f, "crouched: walk x 0.45"},
        {{KeyCode::W, KeyCode::LeftShift}, true, 1.9125f, "no running crouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh scene per case keeps speed, crouch state and position from carrying over. The
        // framework's own SetUp and TearDown stay paired, since each pass tears down what the last
        // SetUp made and leaves a new one standing.
        TearDown();
        SetUp();
        Ground();
        MakePlayer();
        Seconds(0.3f);
        ASSERT_TRUE(fpc->isGrounded());
        if (c.crouched) {
            Tap(KeyCode::C);
            Seconds(1.0f);
            ASSERT_TRUE(fpc->isCrouched());
            ASSERT_FALSE(fpc->crouchTransitionRunning());
        }
        Hold(c.keys);
        EXPECT_NEAR(MeasuredSpeed(), c.want, c.want * 0.02f);
        Release(c.keys);
    }
}

TEST_F(Controller, JumpTakesOffAtJumpForceAndFallsUnderDoubleGravity) {
    Ground();
    MakePlayer();
    Seconds(0.3f);
    Tap(KeyCode::Space);  // the request, carried out in the next grounded step
    const float y0 = Feet(fpc).y;
    // The first step moves at the full 5 m/s, as gravity has not been added yet; the second has
    // lost one step of doubled gravity, 19.62 x kStep. The whole flight takes about 2 x 5 / 19.62
    // = 0.51 s, so the 1.5 s below are ample for landing.
    Steps(1);
    const float y1 = Feet(fpc).y;
    Steps(1);
    const float y2 = Feet(fpc).y;
    EXPECT_TRUE(fpc->isJumping());
    EXPECT_NEAR((y1 - y0) / kStep, 5.0f, 0.05f);
    EXPECT_NEAR((y2 - y1) / kStep, 5.0f - 2 * 9.81f * kStep, 0.05f);
    Seconds(1.5f);
    EXPECT_TRUE(fpc->isGrounded());
    EXPECT_FALSE(fpc->isJumping());
}

TEST_F(Controller, JumpEdgeCases) {
    Ground();
    MakePlayer();
    Seconds(0.3f);

    // Pressed and released before the next step: still carried out.
    InputInjector::KeyDown(KeyCode::Space);
    // No step runs between press and release, so asking in the next step whether the key is down
    // would miss it; the press itself has to be remembered.
    InputInjector::KeyUp(KeyCode::Space);
    Steps(3);
    EXPECT_TRUE(fpc->isJumping());

    // Pressed in the air: ignored, no second jump after landing.
    Steps(5);
    ASSERT_FALSE(fpc->isGrounded());
    Tap(KeyCode::Space);
    Seconds(1.5f);
    ASSERT_TRUE(fpc->isGrounded());
    EXPECT_FALSE(fpc->isJumping());
    const float rest = Feet(fpc).y;
    Seconds(0.3f);
    EXPECT_NEAR(Feet(fpc).y, rest, 0.01f);

    // Crouched: the jump stands the character up instead.
    Tap(KeyCode::C);
    Seconds(1.0f);
    ASSERT_TRUE(fpc->isCrouched());
    Tap(KeyCode::Space);
    Steps(2);
    EXPECT_FALSE(fpc->isCrouched());
    EXPECT_FALSE(fpc->isJumping());
    EXPECT_NEAR(Feet(fpc).y, rest, 0.01f);
}

TEST_F(Controller, InTheAirTheHorizontalMoveKeepsItsTakeOffValue) {
    Ground();
    MakePlayer();
    Seconds(0.3f);
    Hold({KeyCode::W});
    // The steps before the jump let W reach the controller, because the speed at take-off is the
    // one kept. If S and A counted in the air, z would fall behind and x would turn negative.
    Steps(4);
    Tap(KeyCode::Space);
    Steps(2);
    ASSERT_FALSE(fpc->isGrounded());
    Release({KeyCode::W});
    Hold({KeyCode::S, KeyCode::A});
    const Vector3 start = Feet(fpc);
    Steps(10);
    const Vector3 d = Feet(fpc) - start;
    EXPECT_NEAR(d.z / (10 * kStep), 4.25f, 0.1f);
    EXPECT_NEAR(d.x, 0.0f, 0.01f);  // S and A change nothing
    Release({KeyCode::S, KeyCode::A});
}

TEST_F(Controller, WalkingOffAnEdgeStartsTheFallAtVerticalSpeedZero) {
    Ground(0.0f, 1.0f);        // a 2 m slab
    Ground(-30.0f, 60.0f);     // far below
    MakePlayer();
    Seconds(0.3f);
    Hold({KeyCode::W});
    int airborne = 0;
    for (int i = 0; i < 200 && airborne < 2; ++i) {
        Steps(1);
        if (!fpc->isGrounded()) ++airborne;
    }
    ASSERT_EQ(airborne, 2);
    // The second airborne step adds one step of gravity to 0, not to the grounded -10.
    EXPECT_NEAR(fpc->moveVector().y, -2 * 9.81f * kStep, 1e-3f);
    Release({KeyCode::W});
}

TEST_F(Controller, TimeScaleZeroStopsMoveAndLook) {
    Ground();
    MakePlayer();
    Seconds(0.3f);
    // The 0.3 s before this also outlast the wait for the cursor capture, so a still camera is due
    // to the time scale. Steps go on and input keeps coming; the comparisons are exact because not
    // even a small change may be added.
    Time::SetTimeScale(0.0f);
    const Vector3 start = Feet(fpc);
    const Vector2 look = fpc->lookRotation;
    Hold({KeyCode::W});
    for (int i = 0; i < 10; ++i) {
        InputInjector::AddMouseMotion({40, 25});
        Steps(1);
    }
    EXPECT_EQ(Feet(fpc), start);
    EXPECT_EQ(fpc->lookRotation.x, look.x);
    EXPECT_EQ(fpc->lookRotation.y, look.y);
    Release({KeyCode::W});
}

TEST_F(Controller, LookTurnsTheBodyAndPitchesTheCameraWithinTheLimit) {
    Ground();
    MakePlayer();
    Steps(6);  // the mouse looks once the cursor is captured, after the first tenth of a second
    for (int i = 0; i < 10; ++i) {
        InputInjector::AddMouseMotion({90, 400});  // x 0.1 per pixel: 9 and 40 degrees a frame
        Steps(1);
    }
    Steps(1);  // the body turns from the frame after the read
    // Yaw adds up freely, 10 x 9 = 90 degrees. Pitch gets 40 in the first frame, would reach 80 in
    // the second and is held at 65 from then on.
    EXPECT_NEAR(fpc->lookRotation.x, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(fpc->lookRotation.y, 65.0f);
    EXPECT_NEAR(fpc->transform()->eulerAngles().y, 90.0f, 0.01f);
    // Walking forward now goes along +X.
    Hold({KeyCode::W});
    Steps(3);
    const Vector3 start = Feet(fpc);
    Seconds(0.5f);
    EXPECT_GT(Feet(fpc).x - start.x, 1.5f);
    EXPECT_NEAR(Feet(fpc).z, start.z, 0.01f);
    Release({KeyCode::W});
}

TEST_F(Controller, StandingUpUnderALowCeilingStaysCrouched) {
    Ground();
    MakePlayer();
    Seconds(0.3f);
    Tap(KeyCode::C);
    Seconds(1.0f);
    ASSERT_TRUE(fpc->isCrouched());
    // Bottom face at 1.4 m: the 1.25 m capsule fits, the headroom probe (0.75 + 0.45 + r) meets it.
    StaticBox("Ceiling", {0, 1.9f, 0}, {6, 1, 6});
    Tap(KeyCode::C);
    Seconds(0.5f);
    EXPECT_TRUE(fpc->isCrouched());
    EXPECT_FALSE(fpc->crouchTransitionRunning());
}

TEST_F(Controller, CrouchToggleRaisesTheEventOncePerChange) {
    Ground();
    MakePlayer();
    Seconds(0.3f);
    std::vector<bool> seen;
    CallbackToken token = fpc->AddCrouchedChangedListener([&](bool c) { seen.push_back(c); });
    Tap(KeyCode::C);
    Tap(KeyCode::C);  // during the transition: ignored
    Seconds(1.0f);
    // The second tap must be dropped and not queued: a queued one would stand the body up again,
    // and neither this height nor the list of two events from three taps would hold.
    EXPECT_NEAR(GameObject::Find("Player")->GetComponent<CharacterController>()->height(), 1.25f, 1e-4f);
    Tap(KeyCode::C);
    Seconds(1.0f);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_NEAR(GameObject::Find("Player")->GetComponent<CharacterController>()->height(), 1.8f, 1e-4f);
}

TEST(FallTracker, DamageIsTheNearestIntegerToDistanceTimesMultiplierAboveTheThreshold) {
    struct Case {
        float distance;
        std::optional<int> want;
        const char* why;
    };
    const Case cases[] = {
        {4.0f, 14, "4 m x 3.5"},
        {5.0f, 18, "17.5 rounds half to even"},
        {3.0f, std::nullopt, "exactly the threshold: nothing"},
        {3.1f, 11, "just above"},
        {0.5f, std::nullopt, "a step down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The tracker is fed a fall in order: on the ground at 10, off it at 10, in the air lower
        // down, then landed. Damage comes back from the landing call alone. It counts the whole
        // distance once past 3 m: 3.1 x 3.5 = 10.85 gives 11, while exactly 3 gives nothing rather
        // than a rounded 10.5.
        FallTracker t;
        EXPECT_EQ(t.Step(true, false, 10.0f), std::nullopt);
        EXPECT_EQ(t.Step(false, false, 10.0f), std::nullopt);  // leaves the ground at 10
        EXPECT_EQ(t.Step(false, false, 10.0f - c.distance), std::nullopt);
        EXPECT_EQ(t.Step(true, false, 10.0f - c.distance), c.want);
        EXPECT_FALSE(t.falling());
    }
}

TEST_F(Controller, ALandingAfterAHighFallSendsTheDamage) {
    Ground();
    MakePlayer({0, 6.0f, 0});
    Seconds(2.0f);
    ASSERT_EQ(damage->damages.size(), 1u);
    // Measured from the first airborne step to the last one: a little under 6 m.
    EXPECT_NEAR(damage->damages[0], 6 * 3.5f, 1.5f);

    MakePlayer({5, 2.0f, 0});
    Seconds(2.0f);
    EXPECT_TRUE(damage->damages.empty());
}

TEST_F(Controller, ABodyBelowMinus70IsPutBackInTheAir) {
    MakePlayer({0, -60.0f, 0});  // nothing below
    bool reset = false;
    // Nothing lies below, so the body falls on from -60 and a height above 0 marks the reset.
    // Leaving the loop at once catches it near 70, before it has fallen far again.
    for (int i = 0; i < 300 && !reset; ++i) {
        Steps(1);
        reset = Feet(fpc).y > 0.0f;
    }
    ASSERT_TRUE(reset);
    EXPECT_FALSE(fpc->isGrounded());
    EXPECT_NEAR(Feet(fpc).x, 0.0f, 1e-3f);
    EXPECT_NEAR(Feet(fpc).y, 70.0f, 0.5f);
    EXPECT_NEAR(Feet(fpc).z, 0.0f, 1e-3f);
}

TEST_F(Controller, ALadderIsClimbed) {
    Ground();
    StaticBox("Wall", {0, 5, 2.0f}, {4, 10, 1});
    GameObject* ladder = StaticBox("Ladder", {0, 5, 1.2f}, {1.5f, 10, 0.8f});
    // As a trigger the box can be entered; it spans z 0.8 to 1.6 and reaches into the wall, which
    // begins at 1.5. Holding W alone then has to lift the feet over 3 m in 3 s, with the top at 10
    // m still ahead.
    ladder->GetComponent<BoxCollider>()->SetIsTrigger(true);
    ladder->AddComponent<Ladder>();
    MakePlayer();
    Seconds(0.3f);
    Hold({KeyCode::W});
    Seconds(3.0f);
    EXPECT_TRUE(fpc->isClimbing());
    EXPECT_GT(Feet(fpc).y, 3.0f);
    Release({KeyCode::W});
}

TEST_F(Controller, WalkingIntoALooseBodyPushesItStandingOnOneDoesNot) {
    Ground();
    GameObject* barrel = StaticBox("Barrel", {0, 0.5f, 1.5f}, {0.8f, 1, 0.8f});
    Rigidbody* rb = barrel->AddComponent<Rigidbody>();
    rb->SetMass(1);  // light: it gets 1.25 times the walker's speed and stays ahead
    MakePlayer();
    Seconds(0.5f);
    const Vector3 start = barrel->transform()->position();
    Hold({KeyCode::W});
    Seconds(1.0f);
    Release({KeyCode::W});
    EXPECT_GT(barrel->transform()->position().z - start.z, 0.3f);

    // The scene is rebuilt so that the barrel is gone. The new player is dropped 5 cm onto a crate
    // whose top is at 1 m; standing on it must not give it the push that walking into the barrel
    // did.
    TearDown();
    SetUp();
    Ground();
    GameObject* crate = StaticBox("Crate", {0, 0.5f, 0}, {3, 1, 3});
    Rigidbody* body = crate->AddComponent<Rigidbody>();
    body->SetMass(5);
    MakePlayer({0, 1.05f, 0});
    Seconds(1.0f);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    EXPECT_LT(HorizontalDistance(crate->transform()->position(), {0, 0, 0}), 0.02f);
}

TEST_F(Controller, CreationLoadsTheChosenCharacterAndAnnouncesTheLocalPlayer) {
    std::vector<LocalPlayerCreatedEventArgs> seen;
    // Both this listener and the stored choice have to be in place before MakePlayer, because the
    // event is raised during creation. The arguments are copied into the list, so they can be
    // checked after the call has returned.
    Subscription sub = EventBus::AddListener("OnlinePlayLocalPlayerCreated", [&](const EventArgs& e) {
        if (auto* a = e.As<LocalPlayerCreatedEventArgs>()) seen.push_back(*a);
    });
    PlayerPrefs::SetString("character", "../../etc/passwd");  // not in the catalogue
    Ground();
    MakePlayer();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].CharacterId, "man-construction-worker");
    EXPECT_EQ(seen[0].Nickname, "undefined");
    EXPECT_EQ(seen[0].PlayerTransform.get(), fpc->transform());
    ASSERT_TRUE(fpc->Animator);
    GameObject* model = fpc->Animator->gameObject();
    EXPECT_EQ(model->name(), "man-construction-worker");
    EXPECT_EQ(model->transform()->parent(), fpc->transform());
    EXPECT_EQ(LayerMask::LayerToName(model->layer()), "Player");
}

}  // namespace

namespace {

TEST_F(Controller, StepsSoundOnTheHeadBobCycleAndALandingSoundsOnce) {
    Ground();
    MakePlayer({0, 0.5f, 0});
    auto* sounds = fpc->GetComponent<FootstepSounds>();
    Seconds(0.5f);
    EXPECT_EQ(sounds->played(), 1);  // the landing from half a metre
    Seconds(1.0f);
    EXPECT_EQ(sounds->played(), 1) << "standing still makes no steps";
    // The landing is taken off the count below. In 2 s the walk covers 8.5 m, or 10.6 half cycles
    // of 0.8 m; the range of 8 to 12 leaves room for the start and for where in the cycle it
    // begins.
    Hold({KeyCode::W});
    Seconds(2.0f);
    Release({KeyCode::W});
    // 4.25 m/s over a 1.6 m cycle, a step every half cycle: about 10 in 2 s.
    EXPECT_GE(sounds->played() - 1, 8);
    EXPECT_LE(sounds->played() - 1, 12);
}

}  // namespace
