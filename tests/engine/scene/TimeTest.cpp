/*
 * Checks the engine's clocks and the order of work within a frame. The tests feed chosen frame
 * lengths to Engine::Step and read the results from Time and from a component that counts its
 * fixed steps. Frame time is first capped, then scaled, and gathered until it fills whole fixed
 * steps; what is left carries over to the next frame. Expected totals therefore depend on the
 * frames stepped before.
 */
#include <gtest/gtest.h>

#include "SceneTestFixture.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace {

class FixedCounter : public Behaviour {
public:
    int fixed = 0;
    float lastFixedDelta = 0.0f;
    float lastFixedTime = 0.0f;
    // Keeps the clock values seen inside the step, where deltaTime and time refer to the fixed
    // clock and not to the frame.
    void FixedUpdate() override {
        ++fixed;
        lastFixedDelta = Time::deltaTime();
        lastFixedTime = Time::time();
    }
};

class SceneTime : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    }
    FixedCounter* counter = nullptr;
};

TEST_F(SceneTime, FixedStepsAccumulateAcrossFrames) {
    struct Case {
        float dt;
        int wantTotal;
        const char* why;
    };
    // The rows build on one another and give running totals. Time gathered is 0.01, 0.02, 0.07 and
    // 0.10 s, which holds 0, 1, 3 and 5 steps of 0.02 s.
    const Case cases[] = {
        {0.01f, 0, "half a step: nothing yet"},
        {0.01f, 1, "the remainder carries over"},
        {0.05f, 3, "two and a half steps"},
        {0.03f, 5, "the half step left over completes"},
        {0.0f, 5, "a zero frame runs no step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Engine::Step(c.dt);
        EXPECT_EQ(counter->fixed, c.wantTotal);
    }
    EXPECT_FLOAT_EQ(counter->lastFixedDelta, 0.02f) << "deltaTime inside a fixed step is the step";
    EXPECT_FLOAT_EQ(counter->lastFixedTime, 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.1f);
    EXPECT_FLOAT_EQ(Time::fixedTime(), 0.1f);
    // The zero-length frame is counted too.
    EXPECT_EQ(Time::frameCount(), 5);
}

TEST_F(SceneTime, LongFrameIsCappedSoCatchUpIsBounded) {
    Engine::Step(10.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 10.0f);
    // 1/3 s holds 16 steps of 0.02 s and leaves about 0.013 s over.
    EXPECT_EQ(counter->fixed, 16) << "1/3 s of 0.02 s steps, not 500";
    Time::SetMaximumDeltaTime(0.1f);
    Engine::Step(10.0f);
    // The 0.1 s cap plus the 0.013 s left over gives 0.113 s, enough for 5 more steps.
    EXPECT_EQ(counter->fixed, 16 + 5);
}

TEST_F(SceneTime, TimeScaleZeroStopsTimeAndFixedSteps) {
    Engine::Step(0.02f);
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 5; ++i) Engine::Step(0.02f);
    EXPECT_EQ(counter->fixed, 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::time(), 0.02f);
    // Unscaled time counts the six frames so far, 6 * 0.02 s, while scaled time stayed at the
    // first frame's 0.02 s.
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.12f);
    Time::SetTimeScale(2.0f);
    Engine::Step(0.02f);
    EXPECT_EQ(counter->fixed, 3) << "double speed runs two steps per 0.02 s frame";
    Time::SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f) << "a negative scale is refused";
    EXPECT_TRUE(LoggedErrorContaining("scale"));
}

TEST_F(SceneTime, FixedDeltaTimeChangesAtRunTime) {
    Engine::Step(0.02f);
    Time::SetFixedDeltaTime(0.01f);
    Engine::Step(0.02f);
    // One step at the old length, then two of 0.01 s in the second frame.
    EXPECT_EQ(counter->fixed, 3);
    // A step of zero could never use up the gathered time, so it is refused and the last value
    // stays.
    Time::SetFixedDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    EXPECT_TRUE(LoggedErrorContaining("positive"));
}

TEST_F(SceneTime, HooksRunInFrameOrder) {
    std::vector<std::string> order;
    struct Recorder : Behaviour {
        std::vector<std::string>* out = nullptr;
        void FixedUpdate() override { out->push_back("FixedUpdate"); }
        void Update() override { out->push_back("Update"); }
        void LateUpdate() override { out->push_back("LateUpdate"); }
    };
    GameObject::Create("r")->AddComponent<Recorder>()->out = &order;
    // The tokens are kept in locals because a hook lasts only as long as its token.
    CallbackToken a = Engine::AddInputHook([&] { order.push_back("input"); });
    CallbackToken b = Engine::AddFixedStepHook([&] { order.push_back("physics"); });
    // Added after the other fixed hook but runs before it, since its order value is -1. Both run
    // after the FixedUpdate methods.
    CallbackToken b2 = Engine::AddFixedStepHook([&] { order.push_back("physics-first"); }, -1);
    CallbackToken c = Engine::AddRenderHook([&] { order.push_back("render"); });
    CallbackToken d = Engine::AddEndOfFrameHook([&] { order.push_back("end"); });
    MainThreadQueue::Post([&] { order.push_back("queue"); });
    Engine::Step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "input", "FixedUpdate", "physics-first", "physics", "Update",
                                               "LateUpdate", "render", "end"}));
    order.clear();
    b.Reset();
    Engine::Step(0.0f);
    // The posted job ran once in the first frame, so "queue" does not come back.
    EXPECT_EQ(order, (std::vector<std::string>{"input", "Update", "LateUpdate", "render", "end"}))
        << "a dropped token removes its hook";
}

TEST_F(SceneTime, ResetClearsClocksAndObjects) {
    Engine::Step(0.5f);
    // The reset destroys the counter, so it is checked through a Ref and not through the raw
    // pointer.
    Ref<FixedCounter> ref(counter);
    Engine::Reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    // This is the step length a reset engine starts with, and the step counts in the other tests
    // rely on it.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

}  // namespace
