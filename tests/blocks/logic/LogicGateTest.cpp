#include "../SignalScene.h"

namespace {

using Gates = SignalScene;

TEST_F(Gates, TruthTableOfEveryTypeThroughRealWiring) {
    struct Case {
        int wired;  // switches wired into the gate
        bool a, b;
        bool want[6];  // And Or Xor Nand Nor Nxor
        const char* why;
    };
    const Case cases[] = {
        {0, false, false, {false, false, false, false, false, false}, "no inputs: off, even negated"},
        {1, false, false, {false, false, false, true, true, true}, "one off"},
        {1, true, false, {true, true, true, false, false, false}, "one on"},
        {2, false, false, {false, false, false, true, true, true}, "off, off"},
        {2, false, true, {false, true, true, true, false, false}, "off, on"},
        {2, true, true, {true, true, false, false, false, true}, "on, on"},
    };
    const LogicType types[] = {LogicType::And, LogicType::Or, LogicType::Xor,
                               LogicType::Nand, LogicType::Nor, LogicType::Nxor};
    for (const Case& c : cases) {
        for (int t = 0; t < 6; ++t) {
            SCOPED_TRACE(std::string(c.why) + ", type " + std::to_string(t));
            auto [gate, gp] = MakeGate(types[t]);
            auto [s1, p1] = MakeSwitch();
            auto [s2, p2] = MakeSwitch();
            s1->SetIsOn(c.a);
            s2->SetIsOn(c.b);
            if (c.wired >= 1) rules().Connect(*p1, *gp);
            if (c.wired >= 2) rules().Connect(*p2, *gp);
            Engine::Step(0.001f);  // gates subscribe to the ticks when they start
            EventBus::DispatchEvent("OnTick");
            EXPECT_EQ(gate->IsOn(), c.want[t]) << "the first evaluation reads the live inputs";
            EventBus::DispatchEvent("OnTick");
            EXPECT_EQ(gate->IsOn(), c.want[t]);
        }
    }
}

TEST_F(Gates, XorIsOnForAnOddNumberOfInputsAndNxorIsItsNegation) {
    for (int on = 0; on <= 4; ++on) {
        SCOPED_TRACE(on);
        Logic::Inputs inputs;
        for (int i = 0; i < 4; ++i) inputs.emplace_back(Guid::NewGuid(), i < on);
        EXPECT_EQ(Logic::Evaluate(LogicType::Xor, inputs), on % 2 == 1);
        EXPECT_EQ(Logic::Evaluate(LogicType::Nxor, inputs), on % 2 == 0);
    }
}

TEST_F(Gates, ALoopOfTwoGatesAdvancesOneStagePerTickWithoutRecursing) {
    auto [g1, p1] = MakeGate(LogicType::Nor, ItemType::LogicNor);
    auto [g2, p2] = MakeGate(LogicType::Or, ItemType::LogicOr);
    rules().Connect(*p1, *p2);
    rules().Connect(*p2, *p1);
    Engine::Step(0.001f);
    std::vector<std::pair<bool, bool>> states;
    for (int i = 0; i < 6; ++i) {
        EventBus::DispatchEvent("OnTick");  // g1 was made first, so it evaluates first
        states.emplace_back(g1->IsOn(), g2->IsOn());
    }
    // Tick 1 reads live inputs: g1 = NOR(false) = on, g2 = OR(on) = on. From then on each reads the
    // copy of the other's output taken at its own previous evaluation, so the inverting loop turns
    // over with a period of six ticks.
    const std::vector<std::pair<bool, bool>> want = {{true, true},   {true, true},   {false, true},
                                                     {false, false}, {false, false}, {true, false}};
    EXPECT_EQ(states, want);
}

TEST_F(Gates, SendsEveryTickEvenWithoutChange) {
    std::vector<Received> log;
    auto [gate, gp] = MakeGate(LogicType::And);
    Connection* out = MakeRecorder(ItemType::Pixel, log);
    rules().Connect(*gp, *out);
    Engine::Step(0.001f);
    log.clear();
    for (int i = 0; i < 3; ++i) EventBus::DispatchEvent("OnTick");
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Gates, RemovedInputLeavesTheGate) {
    auto [gate, gp] = MakeGate(LogicType::Nand);
    auto [s1, p1] = MakeSwitch();
    rules().Connect(*p1, *gp);
    EXPECT_EQ(gate->currentInputs().size(), 1u);
    rules().Disconnect(*p1, *gp);
    EXPECT_TRUE(gate->currentInputs().empty());
    Engine::Step(0.001f);
    EventBus::DispatchEvent("OnTick");
    EventBus::DispatchEvent("OnTick");
    EXPECT_FALSE(gate->IsOn()) << "a Nand with nothing wired is off";
}

}  // namespace
