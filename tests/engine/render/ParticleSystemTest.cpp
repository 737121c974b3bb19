/*
 * Runs a particle system through its life: emitting by hand and by rate, ageing, gravity, reading
 * and writing particles, pausing, and restarting with its object. The fixture hands each test a
 * stopped, empty system, and time moves only through Engine::Step, so counts and times can be
 * worked out exactly. Play, Pause and Stop are checked by their effect on the particle count, the
 * clock and child systems.
 */
#include <vector>

#include "SceneFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"

namespace {
class ParticleSystemTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ps = GameObject::Create("effect")->AddComponent<ParticleSystem>();
        // A new system can already be running through playOnAwake, so it is stopped and emptied to
        // give every test the same start.
        ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    }
    ParticleSystem* ps = nullptr;
};
}  // namespace

TEST_F(ParticleSystemTest, EmitAddsParticlesUpToTheCap) {
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5) << "emits even when not playing";
    ps->main.maxParticles = 8;
    // Five are alive and the cap is 8, so only three of these ten are added.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayingEmitsAtTheRateAndLifeRunsOut) {
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 20.0f;
    ps->main.loop = false;
    ps->main.duration = 0.25f;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    for (int i = 0; i < 10; ++i) Engine::Step(0.025f);  // 0.25 s of emission at 20/s
    // 0.25 s at 20 per second gives 5, and none has died yet because a life of 0.5 s outlasts the
    // run. The 20 steps below add another 0.5 s, enough for the youngest to expire.
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_FALSE(ps->isEmitting()) << "a non-looping run ends after its duration";
    EXPECT_TRUE(ps->isPlaying()) << "but plays on while particles live";
    for (int i = 0; i < 20; ++i) Engine::Step(0.025f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, GravityModifierPullsParticlesDown) {
    ps->main.startSpeed = 0.0f;
    ps->main.gravityModifier = 2.0f;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->transform()->SetPosition({0, 100, 0});
    // With emission off, the particle from Emit is the only one, so buf[0] is sure to be it.
    ps->emission.enabled = false;
    ps->Play();
    ps->Emit(1);
    for (int i = 0; i < 10; ++i) Engine::Step(0.1f);
    std::vector<Particle> buf(4);
    ASSERT_EQ(ps->GetParticles(buf), 1);
    EXPECT_NEAR(buf[0].velocity.y, -2.0f * 9.81f * 1.0f, 1e-3f);
    // The exact fall after 1 s is 9.81. In ten steps, moving after the velocity update gives about
    // 10.79 and moving before it about 8.83, which this bound rejects.
    EXPECT_LT(buf[0].position.y, 100.0f - 9.0f);
    EXPECT_NEAR(buf[0].remainingLifetime, ps->main.startLifetime - 1.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, WrittenParticlesReplaceTheLiveOnesAndDeadOnesGo) {
    ps->Emit(4);
    std::vector<Particle> buf(2);
    EXPECT_EQ(ps->GetParticles(buf), 2) << "a smaller buffer gets what fits";
    buf.resize(4);
    ASSERT_EQ(ps->GetParticles(buf), 4);
    buf[0].position.y = -5.0f;
    buf[0].remainingLifetime = -1.0f;  // culled below a height
    buf[3].color = Color::red;
    ps->SetParticles(buf, 4);
    EXPECT_EQ(ps->particleCount(), 3);
    std::vector<Particle> after(3);
    ps->GetParticles(after);
    // The red particle was written at index 3 and is now at 2, so dropping the dead one kept the
    // others in order.
    EXPECT_EQ(after[2].color, Color::red);
}

TEST_F(ParticleSystemTest, SwitchingTheObjectOffAndOnRestartsTheEffect) {
    ps->main.loop = false;
    ps->Play();
    for (int i = 0; i < 5; ++i) Engine::Step(0.1f);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_NEAR(ps->time(), 0.5f, 1e-4f);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying()) << "playOnAwake";
    EXPECT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
    ps->Play();
    for (int i = 0; i < 5; ++i) Engine::Step(0.1f);
    const int n = ps->particleCount();
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    for (int i = 0; i < 5; ++i) Engine::Step(0.1f);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_NEAR(ps->time(), 0.5f, 1e-4f);
    ps->Play();
    EXPECT_NEAR(ps->time(), 0.5f, 1e-4f) << "resumed, not restarted";
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    auto* child = GameObject::Create("sparks", ps->transform())->AddComponent<ParticleSystem>();
    // The fixture stopped only ps, and this child came later with its own automatic start, so it
    // needs its own stop.
    child->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
    ps->Play();
    EXPECT_TRUE(child->isEmitting());
    ps->Stop(false);
    EXPECT_TRUE(child->isEmitting()) << "withChildren false leaves it";
    ps->Stop();
    EXPECT_FALSE(child->isEmitting());
}
