/*
 * Drives a hammer tool through a small physics scene and checks the three results of a swing: the
 * push on a body, the hit sound and the event sent for another player's machine. A swing starts
 * with Use, but the blow lands when the animator fires "OnHit", which runs the listener's
 * callbacks and so Strike. Bodies stand on the z axis in front of the eye. The tests step the
 * engine once after placing a body and once more after the swing, because a force shows up as
 * velocity in the following step.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "core/EventBus.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/ForceEventArgs.h"
#include "core/tools/HammerTool.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/render/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "player/HammerToolEventListener.h"

namespace {

// Rebuilds the scene for each test, because the engine, the debug switch and the online hooks are
// global and would carry state from one test to the next.
class HammerToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        eye_ = GameObject::Create("eye")->transform();
        GameObject* hammer = GameObject::Create("HammerTool");
        hammer->AddComponent<Animator>();
        listener_ = hammer->AddComponent<HammerToolEventListener>();
        audio_ = GameObject::Create("audio")->AddComponent<AudioSource>();
        tool_.HammerObject = hammer;
        tool_.ViewTransform = eye_;
        tool_.HammerAnimator = hammer->GetComponent<Animator>();
        tool_.ToolAudio = audio_;
        tool_.HammerHitSound = AudioClip::CreateSilent("hit", 1000, 1, 1000);
        // This callback joins animation and tool: without it the "OnHit" event would arrive and
        // Strike would not run.
        listener_->OnHit.push_back([this] { tool_.Strike(); });
        // The handler counts an event when its arguments are a ForceEventArgs, and the count is
        // never reset within a test.
        sent_ = EventBus::AddListener("HammerHitRigidbody", [this](const EventArgs& e) {
            if (e.As<ForceEventArgs>()) ++sent_count_;
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so the subscription ends before the fixture is
        // destroyed.
        sent_.Reset();
        OnlineHooks::GetGroup = nullptr;
        OnlineHooks::LocalActorNumber = nullptr;
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }
    Rigidbody* Body(float mass, Vector3 at) {
        GameObject* go = GameObject::Create("object");
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        auto* body = go->AddComponent<Rigidbody>();
        // With gravity off, the velocity read later comes from the hammer's push and not from
        // falling.
        body->SetUseGravity(false);
        body->SetMass(mass);
        go->AddComponent<Root>();
        return body;
    }
    // The hit moment comes from the animation.
    void Swing() {
        tool_.Use();
        tool_.HammerAnimator->FireEvent("OnHit");
    }

    Transform* eye_ = nullptr;
    HammerToolEventListener* listener_ = nullptr;
    AudioSource* audio_ = nullptr;
    HammerTool tool_;
    Subscription sent_;
    int sent_count_ = 0;
};

TEST_F(HammerToolTest, PushGrowsWithMassToTheFourFifths) {
    // The push is 1000 times mass to the power 4/5: 32 is 2^5, so 32^(4/5) = 2^4 = 16 and the
    // force is 16000, while mass 1 gives 1000.
    EXPECT_NEAR(HammerTool::PushFor(32, {0, 0, 1}).z, 16000.0f, 0.5f);
    EXPECT_NEAR(HammerTool::PushFor(1, {0, 0, 1}).z, 1000.0f, 1e-3f);

    // In the scene: the momentum each body gains in one step is force x step time.
    Rigidbody* heavy = Body(32, {0, 0, 3});
    Engine::Step(Time::fixedDeltaTime());
    tool_.Enter("");
    EXPECT_TRUE(tool_.HammerObject->activeSelf());
    Swing();
    EXPECT_EQ(tool_.HammerAnimator->currentStateName(), "Hit");
    Engine::Step(Time::fixedDeltaTime());
    // Comparing momentum cancels the mass: the heavy body gains 16000 x dt / 32 in speed, the
    // light one 1000 x dt, and multiplying by mass leaves the force ratio of 16.
    const float heavyMomentum = heavy->velocity().z * 32;
    // The light body takes the same spot, so the heavy one must be out of the scene first.
    heavy->gameObject()->SetActive(false);
    Rigidbody* light = Body(1, {0, 0, 3});
    Engine::Step(Time::fixedDeltaTime());
    Swing();
    Engine::Step(Time::fixedDeltaTime());
    const float lightMomentum = light->velocity().z;
    ASSERT_GT(lightMomentum, 0.0f);
    EXPECT_NEAR(heavyMomentum / lightMomentum, 16.0f, 0.05f);
    EXPECT_EQ(sent_count_, 0);  // offline: nothing is sent
    tool_.Exit();
    EXPECT_FALSE(tool_.HammerObject->activeSelf());
}

TEST_F(HammerToolTest, NothingInReachIsSilentAndHeldMachinesAreNotPushed) {
    // At distance 9 the body is out of reach, while the other bodies here stand at 3 and are hit.
    Rigidbody* far = Body(1, {0, 0, 9});
    Engine::Step(Time::fixedDeltaTime());
    Swing();
    EXPECT_FALSE(audio_->isPlaying());
    far->gameObject()->SetActive(false);

    Rigidbody* held = Body(1, {0, 0, 3});
    // The Lifted component marks the body as held: the blow still counts as a hit and sounds, but
    // gives no velocity.
    held->gameObject()->AddComponent<Lifted>();
    Engine::Step(Time::fixedDeltaTime());
    Swing();
    EXPECT_TRUE(audio_->isPlaying());
    Engine::Step(Time::fixedDeltaTime());
    EXPECT_FLOAT_EQ(held->velocity().z, 0.0f);
}

TEST_F(HammerToolTest, OnlyAnotherPlayersMachineSendsThePush) {
    // The local player is actor 1. Group 10 belongs to actor 1 and group 11 to actor 2, so the two
    // bodies differ in owner alone.
    OnlineHooks::LocalActorNumber = [] { return std::optional<int32_t>(1); };
    OnlineHooks::GetGroup = [](int32_t id) -> std::optional<OnlineHooks::Group> {
        return OnlineHooks::Group{id == 10 ? 1 : 2, false};  // group 10 is ours
    };
    Rigidbody* mine = Body(1, {0, 0, 3});
    mine->gameObject()->AddComponent<OnlinePlayRoot>()->GroupId = 10;
    Engine::Step(Time::fixedDeltaTime());
    Swing();
    EXPECT_EQ(sent_count_, 0);
    mine->gameObject()->SetActive(false);
    Rigidbody* theirs = Body(1, {0, 0, 3});
    theirs->gameObject()->AddComponent<OnlinePlayRoot>()->GroupId = 11;
    Engine::Step(Time::fixedDeltaTime());
    Swing();
    // The count was still 0 after the swing at our own machine, so this one event comes from the
    // second swing.
    EXPECT_EQ(sent_count_, 1);
    Engine::Step(Time::fixedDeltaTime());
    EXPECT_GT(theirs->velocity().z, 0.0f);  // pushed here too
}

}  // namespace
