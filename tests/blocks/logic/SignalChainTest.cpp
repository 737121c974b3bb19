#include "../SignalScene.h"

#include "blocks/logic/Ticker.h"

namespace {

// Switch -> gate -> timer -> receiver, on the real ticker, one frame of 0.025 s per Step.
class Chain : public SignalScene {
protected:
    void Build(LogicType type, int32_t bufferSize) {
        std::tie(sw, swPoint) = MakeSwitch();
        std::tie(gate, gatePoint) = MakeGate(type);
        std::tie(timer, timerPoint) = MakeTimer(bufferSize);
        out = MakeRecorder(ItemType::Pixel, log);
        rules().Connect(*swPoint, *gatePoint);
        rules().Connect(*gatePoint, *timerPoint);
        rules().Connect(*timerPoint, *out);
        GameObject::Create("Ticker")->AddComponent<Ticker>();
        Engine::Step(0.025f);  // devices start (and subscribe) in creation order, then the ticker runs
        // Sampled after every device has evaluated a tick.
        sampler = EventBus::AddListener("OnTick", [this](const EventArgs&) {
            ++ticks;
            gateAt.push_back(gate->IsOn());
            timerAt.push_back(timer->IsOn());
            outAt.push_back(!log.empty() && log.back().value);
        });
    }
    // Steps frames until `n` more ticks have happened.
    void Ticks(int n) {
        const int until = ticks + n;
        for (int guard = 0; ticks < until && guard < 10 * n + 10; ++guard) Engine::Step(0.025f);
        ASSERT_EQ(ticks, until);
    }

    Switcher* sw = nullptr;
    Connection* swPoint = nullptr;
    Logic* gate = nullptr;
    Connection* gatePoint = nullptr;
    Timer* timer = nullptr;
    Connection* timerPoint = nullptr;
    Connection* out = nullptr;
    std::vector<Received> log;
    Subscription sampler;
    int ticks = 0;
    std::vector<bool> gateAt, timerAt, outAt;  // by tick number, from 1
};

TEST_F(Chain, AChangeShowsTwoTicksLaterThroughAGateAndBufferSizeTicksLaterThroughATimer) {
    Build(LogicType::And, 3);
    Ticks(5);
    const int n = ticks;  // the switch turns on between tick n and n+1
    sw->SetIsOn(true);
    Ticks(8);
    EXPECT_FALSE(gateAt[n]) << "tick n+1 evaluates the copy taken at tick n";
    EXPECT_TRUE(gateAt[n + 1]) << "tick n+2";
    // The gate's new output reaches the timer in tick n+2 (the timer evaluates after the gate) and
    // leaves it exactly 3 ticks later.
    EXPECT_FALSE(timerAt[n + 1 + 2]);
    EXPECT_TRUE(timerAt[n + 1 + 3]);
    EXPECT_TRUE(outAt[n + 1 + 3]) << "the receiver hears the timer at once";

    const int m = ticks;
    sw->SetIsOn(false);
    Ticks(6);
    EXPECT_TRUE(gateAt[m]);
    EXPECT_FALSE(gateAt[m + 1]);
    EXPECT_TRUE(timerAt[m + 1 + 2]);
    EXPECT_FALSE(timerAt[m + 1 + 3]) << "off shows the same delay";
}

TEST_F(Chain, BufferSizeZeroPassesThroughOnTheSameTick) {
    Build(LogicType::Or, 0);
    Ticks(3);
    const int n = ticks;
    sw->SetIsOn(true);
    Ticks(3);
    EXPECT_FALSE(timerAt[n]);
    EXPECT_TRUE(gateAt[n + 1]);
    EXPECT_TRUE(timerAt[n + 1]) << "the line never keeps a value";
    EXPECT_TRUE(timer->Buffer.empty());
}

TEST_F(Chain, UnwiringTheOnlySenderSetsTheTimerOffAtOnceWhileTheLineStillDrains) {
    Build(LogicType::And, 4);
    sw->SetIsOn(true);
    Ticks(10);
    ASSERT_TRUE(timer->IsOn());
    ASSERT_TRUE(outAt.back());
    rules().Disconnect(*gatePoint, *timerPoint);
    EXPECT_FALSE(timer->IsOn());
    EXPECT_FALSE(log.back().value) << "delivered before any tick";
    Ticks(1);
    EXPECT_TRUE(timerAt.back()) << "values already in the line still come out";
    Ticks(4);
    EXPECT_FALSE(timerAt.back()) << "then the false the parting delivered";
}

TEST_F(Chain, FirstTickResendsEveryOutputOnce) {
    std::vector<Received> seen;
    auto [g, gp] = MakeGate(LogicType::Nor);
    auto [t, tp] = MakeTimer(2, 2);
    Connection* r1 = MakeRecorder(ItemType::Pixel, seen, 2);
    rules().Connect(*gp, *r1);
    rules().Connect(*tp, *r1);
    seen.clear();
    GameObject::Create("Ticker")->AddComponent<Ticker>();
    int first = 0;
    Subscription s = EventBus::AddListener("OnFirstTick", [&](const EventArgs&) { ++first; });
    for (int i = 0; i < 2; ++i) Engine::Step(0.025f);
    EXPECT_EQ(first, 1);
    ASSERT_EQ(seen.size(), 2u) << "one resend per device, no tick yet";
    EXPECT_EQ(seen[0].sender, gp->GUID.ToGuid());
    EXPECT_EQ(seen[1].sender, tp->GUID.ToGuid());
}

TEST(TickerPacing, ShortensTheWaitByFiftyTimesTheExcess) {
    EXPECT_FLOAT_EQ(Ticker::NextWait(0.025f), 0.025f);
    EXPECT_FLOAT_EQ(Ticker::NextWait(0.01f), 0.025f) << "fast frames: one tick length";
    EXPECT_NEAR(Ticker::NextWait(0.0252f), 0.015f, 1e-5f);
    EXPECT_FLOAT_EQ(Ticker::NextWait(0.03f), 0.0f) << "never negative";
}

TEST(TickerPacing, SlowFramesTickOncePerFrame) {
    Engine::Reset();
    auto* ticker = GameObject::Create("Ticker")->AddComponent<Ticker>();
    int ticks = 0;
    Subscription s = EventBus::AddListener("OnTick", [&](const EventArgs&) { ++ticks; });
    for (int i = 0; i < 20; ++i) Engine::Step(0.03f);
    const int before = ticks;
    for (int i = 0; i < 30; ++i) Engine::Step(0.03f);
    EXPECT_EQ(ticks - before, 30) << "exactly one tick per frame";
    EXPECT_EQ(ticker->lastWait(), 0.0f);
    EXPECT_NEAR(ticker->averageInterval(), 0.03f, 1e-4f);
    EXPECT_LE(ticker->intervalCount(), Ticker::kMaxIntervals);
    Time::SetTimeScale(0);
    // Zero-length waits still resume next frame; the zero intervals pull the average back under a
    // tick length, and from then on the wait is a tick of game time, which does not pass.
    for (int i = 0; i < 20; ++i) Engine::Step(0.03f);
    const int frozen = ticks;
    for (int i = 0; i < 10; ++i) Engine::Step(0.03f);
    EXPECT_EQ(ticks, frozen) << "no ticks while game time stands still";
    Time::SetTimeScale(1);
    Engine::Reset();
}

}  // namespace
