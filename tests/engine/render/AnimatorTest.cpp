/*
 * Checks an Animator's parameters, transitions by trigger, timeline events, IK pass and bone map.
 * Most tests call Advance themselves with chosen time steps, so they know exactly which moment is
 * reached; the IK test goes through Engine::Step to show that the engine drives the animator too.
 * Listeners last only as long as the tokens returned for them, so tokens are kept in variables
 * even where nothing reads them again.
 */
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/render/Animator.h"

namespace {
class AnimatorTest : public SceneTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so the scene's own set-up has to be called by
        // hand, before the object is created.
        SceneTest::SetUp();
        animator = GameObject::Create("model")->AddComponent<Animator>();
    }
    // Belongs to its GameObject, not to the fixture, and must not be used once a test has
    // destroyed that object.
    Animator* animator = nullptr;
};
}  // namespace

TEST_F(AnimatorTest, ParametersReadBackAndUnknownOnesAreZero) {
    animator->SetBool("Crouch", true);
    animator->SetFloat("Look", -12.5f);
    animator->SetInteger("Mode", 3);
    EXPECT_TRUE(animator->GetBool("Crouch"));
    EXPECT_EQ(animator->GetFloat("Look"), -12.5f);
    EXPECT_EQ(animator->GetInteger("Mode"), 3);
    EXPECT_FALSE(animator->GetBool("Seat"));
    EXPECT_EQ(animator->GetFloat("Horizontal"), 0.0f);
    // Asking for "Seat" above must not have created it.
    EXPECT_FALSE(animator->HasParameter("Seat"));
}

TEST_F(AnimatorTest, DampedFloatApproachesWithoutOvershoot) {
    float last = 0.0f;
    for (int i = 0; i < 60; ++i) {
        // The arguments after the target are the damping time and the time step. Sixty steps of
        // 1/60 s make one second, ten times the damping time, so little of the distance is left at
        // the end.
        animator->SetFloat("Vertical", 1.0f, 0.1f, 1.0f / 60.0f);
        const float v = animator->GetFloat("Vertical");
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1.0f);
        last = v;
    }
    EXPECT_NEAR(last, 1.0f, 1e-2f);
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItFires) {
    animator->AddTransition({"", "Shoot", "Fire"});
    animator->AddTransition({"Idle", "Hit", "Strike"});
    animator->Play("Idle");

    animator->SetTrigger("Fire");
    EXPECT_TRUE(animator->GetBool("Fire"));
    // Transitions are taken in Advance. SetTrigger only marks the trigger, which is why it still
    // read as true just before.
    animator->Advance(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Shoot");
    EXPECT_FALSE(animator->GetBool("Fire")) << "reset after use";
    animator->Advance(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Shoot") << "no second transition without a new trigger";

    animator->SetTrigger("Strike");
    animator->Advance(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Shoot") << "Strike only leads out of Idle";
    EXPECT_TRUE(animator->GetBool("Strike")) << "an unused trigger stays set";
    // Strike has been waiting since it was set in Shoot, so being back in Idle is enough for the
    // next Advance to use it.
    animator->Play("Idle");
    animator->Advance(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Hit");
    EXPECT_FALSE(animator->GetBool("Strike"));

    animator->SetTrigger("Fire");
    // Taken back before any Advance sees it, so the state must stay Hit.
    animator->ResetTrigger("Fire");
    animator->Advance(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Hit");
}

TEST_F(AnimatorTest, TimelineEventsFireOnceAtTheirMomentThenTheStateMovesOn) {
    // The timeline lasts 0.5 s, does not loop and leads to Idle. Event times are fractions of that
    // length, so 0.4 comes at 0.2 s, after two steps of 0.1 s.
    animator->AddState({"Hit", 0.5f, false, "Idle", {{0.0f, "Start"}, {0.4f, "OnHit"}}});
    std::vector<std::string> heard;
    // Registered in the opposite order to the timeline, so the order heard below comes from the
    // event times.
    auto a = animator->AddEventListener("OnHit", [&] { heard.push_back("OnHit"); });
    auto b = animator->AddEventListener("Start", [&] { heard.push_back("Start"); });
    animator->Play("Hit");
    animator->Advance(0.1f);  // normalised 0.2
    EXPECT_EQ(heard, (std::vector<std::string>{"Start"})) << "an event at 0 fires on entering";
    animator->Advance(0.1f);  // 0.4: exactly at the event
    EXPECT_EQ(heard, (std::vector<std::string>{"Start", "OnHit"}));
    animator->Advance(0.1f);
    EXPECT_EQ(heard.size(), 2u) << "never twice";
    // Total 0.6 s, past the end at 0.5 s.
    animator->Advance(0.3f);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "the timeline ended";

    b.Reset();
    animator->Play("Hit");
    // One step jumps over the whole timeline, and the event it passes must still fire.
    animator->Advance(1.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"Start", "OnHit", "OnHit"})) << "a dropped listener hears nothing";
}

TEST_F(AnimatorTest, LoopingTimelinesFireEveryCycle) {
    // One cycle lasts a second, so an event at 0.5 comes round once per second.
    animator->AddState({"Walk", 1.0f, true, "", {{0.5f, "Step"}}});
    int steps = 0;
    auto token = animator->AddEventListener("Step", [&] { ++steps; });
    animator->Play("Walk");
    animator->Advance(2.6f);  // passes 0.5, 1.5 and 2.5
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(animator->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, IKPassRunsEachFrameAndGoalsKeepClampedWeights) {
    int passes = 0;
    auto token = animator->AddIKPassListener([&](int layer) {
        EXPECT_EQ(layer, 0);
        ++passes;
        animator->SetIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
        // Above the range on purpose: the stored weight must be clamped to 1.
        animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.5f);
        // The second argument is the body weight. It differs from the others, so a mix-up of the
        // order would show below.
        animator->SetLookAtWeight(0.75f, 0.25f, 0.75f, 1.0f, 1.0f);
    });
    Engine::Step(0.02f);
    Engine::Step(0.02f);
    EXPECT_EQ(passes, 2) << "the animator's Update runs the pass";
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), Vector3(1, 2, 3));
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0.0f);
    EXPECT_EQ(animator->lookAt().bodyWeight, 0.25f);
    animator->SetEnabled(false);
    Engine::Step(0.02f);
    EXPECT_EQ(passes, 2) << "a disabled animator does not run";
}

TEST_F(AnimatorTest, ListenerTokensOutliveADestroyedAnimatorSafely) {
    // A second animator whose listener ids start where the first one's do: a token that reached the
    // wrong animator after its own is gone would remove this listener.
    Animator* other = GameObject::Create("other")->AddComponent<Animator>();
    int hits = 0, otherHits = 0;
    CallbackToken token = animator->AddEventListener("OnHit", [&] { ++hits; });
    CallbackToken otherToken = other->AddEventListener("OnHit", [&] { ++otherHits; });
    animator->FireEvent("OnHit");
    EXPECT_EQ(hits, 1);

    DestroyImmediate(animator->gameObject());
    // The token tells whether it still has a removal to run, not whether the animator still
    // exists.
    ASSERT_TRUE(token) << "the token still holds its removal";
    token.Reset();  // the animator is gone: nothing to remove, nothing touched
    EXPECT_FALSE(token);
    other->FireEvent("OnHit");
    EXPECT_EQ(otherHits, 1) << "the other animator keeps its listener";
    EXPECT_EQ(hits, 1);

    // A live animator's token does remove its listener.
    otherToken.Reset();
    other->FireEvent("OnHit");
    EXPECT_EQ(otherHits, 1);
}

TEST_F(AnimatorTest, BoneMapResolvesToNothingOnceTheBoneIsGone) {
    GameObject* spine = GameObject::Create("spine", animator->transform());
    animator->SetBoneTransform(HumanBodyBones::Spine, spine->transform());
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Spine), spine->transform());
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), nullptr);
    // Only the bone goes, as a child of the animator's transform. The map must notice this and
    // return null instead of a pointer to a destroyed transform.
    DestroyImmediate(spine);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Spine), nullptr);
}
