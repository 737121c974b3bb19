/*
 * Checks the logic gates through wired switches, by direct evaluation and by random comparison
 * with a small reference gate. The tests turn on when a gate reads its inputs: its first tick
 * takes the live values, and a later tick takes them as they stood after the gate's previous tick.
 * Gates in a loop therefore pass a change on tick by tick and do not call each other endlessly.
 * Where ticks come from the EventBus, one engine step has to run first so that the gates are
 * started.
 */
#include "../SignalScene.h"

#include <algorithm>
#include <random>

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
            // New devices are made for each pairing of case and type, because only a gate's first
            // evaluation reads live inputs.
            auto [gate, gp] = MakeGate(types[t]);
            auto [s1, p1] = MakeSwitch();
            auto [s2, p2] = MakeSwitch();
            // The switches are set before they are wired, so the gate must pick up a state that
            // was there before the connection.
            s1->SetIsOn(c.a);
            s2->SetIsOn(c.b);
            if (c.wired >= 1) rules().Connect(*p1, *gp);
            if (c.wired >= 2) rules().Connect(*p2, *gp);
            Engine::Step(0.001f);  // gates subscribe to the ticks when they start
            EventBus::DispatchEvent("OnTick");
            EXPECT_EQ(gate->IsOn(), c.want[t]) << "the first evaluation reads the live inputs";
            // This tick reads the stored inputs instead of the live ones; nothing has changed, so
            // the result must not either.
            EventBus::DispatchEvent("OnTick");
            EXPECT_EQ(gate->IsOn(), c.want[t]);
        }
    }
}

TEST_F(Gates, XorIsOnForAnOddNumberOfInputsAndNxorIsItsNegation) {
    for (int on = 0; on <= 4; ++on) {
        SCOPED_TRACE(on);
        Logic::Inputs inputs;
        // The first `on` inputs are true: with on = 3 they are true, true, true, false, so Xor is
        // on and Nxor off.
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
    // In tick 2 g1 copies the on that g2 sent in tick 1, so g1 turns off in tick 3 and g2 follows
    // in tick 4. In tick 5 g1 copies g2's off and so turns on again in tick 6.
    EXPECT_EQ(states, want);
}

TEST_F(Gates, SendsEveryTickEvenWithoutChange) {
    std::vector<Received> log;
    auto [gate, gp] = MakeGate(LogicType::And);
    Connection* out = MakeRecorder(ItemType::Pixel, log);
    rules().Connect(*gp, *out);
    Engine::Step(0.001f);
    // Drops whatever wiring and starting delivered, so that only the three ticks are counted.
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
    // The first tick covers the live inputs and the second the stored ones; both are empty.
    EventBus::DispatchEvent("OnTick");
    EventBus::DispatchEvent("OnTick");
    EXPECT_FALSE(gate->IsOn()) << "a Nand with nothing wired is off";
}

}  // namespace

namespace {

// The gate as first written: after each evaluation (and its own deliveries) it copies all its inputs,
// and the next evaluation reads that copy.
struct CopyingGate {
    LogicType type;
    Logic::Inputs current, copy;
    bool first = true;

    // A known sender keeps its place and a new one goes to the end, so a sender that was removed
    // and comes back is last. The order matters because the test compares the lists element by
    // element.
    void Receive(bool value, const Guid& sender) {
        for (auto& [g, v] : current)
            if (g == sender) {
                v = value;
                return;
            }
        current.emplace_back(sender, value);
    }
    void Remove(const Guid& sender) {
        std::erase_if(current, [&](const auto& e) { return e.first == sender; });
    }
    bool Evaluate() {
        const Logic::Inputs& source = first ? current : copy;
        first = false;
        // Without this early return, And, Nor and Nxor would be on with no inputs, given the
        // starting values below.
        if (source.empty()) return false;
        bool all = true, any = false, odd = false;
        for (const auto& e : source) {
            all = all && e.second;
            any = any || e.second;
            // Each true input flips the flag: true, true, true leaves it on, true, true leaves it
            // off.
            odd = odd != e.second;
        }
        switch (type) {
            case LogicType::And: return all;
            case LogicType::Or: return any;
            case LogicType::Xor: return odd;
            case LogicType::Nand: return !all;
            case LogicType::Nor: return !any;
            case LogicType::Nxor: return !odd;
        }
        return false;
    }
};

TEST_F(Gates, EachTickReadsTheInputsAsTheyStoodAfterTheGatesPreviousTick) {
    // Random values, removals and re-arrivals of four senders between ticks and during the gate's own
    // delivery (a receiver of its output calling back into it, as a script may), against the copying
    // gate: same outputs and same live inputs, in the same order.
    const LogicType types[] = {LogicType::And, LogicType::Or, LogicType::Xor,
                               LogicType::Nand, LogicType::Nor, LogicType::Nxor};
    const Guid senders[] = {Guid::NewGuid(), Guid::NewGuid(), Guid::NewGuid(), Guid::NewGuid()};
    struct Op {
        bool remove;
        bool value;
        int sender;
    };
    for (const LogicType type : types) {
        SCOPED_TRACE(static_cast<int>(type));
        auto [gate, gp] = MakeGate(type);
        CopyingGate model{type, {}, {}};
        std::vector<Op> duringDelivery;
        std::vector<Received> unused;
        Connection* out = MakeRecorder(ItemType::Pixel, unused);
        rules().Connect(*gp, *out);
        Logic* g = gate;
        auto apply = [&](const Op& op) {
            if (op.remove) {
                g->OnInputRemoved(senders[op.sender]);
                model.Remove(senders[op.sender]);
            } else {
                g->OnSignalReceived(op.value, senders[op.sender]);
                model.Receive(op.value, senders[op.sender]);
            }
        };
        // Runs inside the gate's OnTick, after its new output is set but before its inputs count
        // as read for the next tick. The list is cleared so that each change is applied once.
        out->GetComponent<MultiSignalReceiver>()->OnSignalReceived = [&](bool, const Guid&) {
            for (const Op& op : duringDelivery) apply(op);
            duringDelivery.clear();
        };
        // The fixed seed is set anew for each type, so all types go through the same sequence and
        // a failing step can be repeated.
        std::mt19937 random(7);
        auto next = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        for (int step = 0; step < 3000; ++step) {
            const int what = next(20);
            // Of the 20 draws, 0 to 3 remove a sender, 4 to 11 deliver a value, 12 to 14 queue a
            // value for the next delivery and 15 to 19 tick. Braces evaluate from left to right,
            // which keeps the order of the draws fixed.
            const Op op{what < 4, next(2) == 1, next(4)};
            if (what < 12) {
                apply(op);
            } else if (what < 15) {
                duringDelivery.push_back(op);
            } else {
                // The model evaluates first because OnTick may change model.current through the
                // queued changes. The copy is taken after OnTick so that it includes them.
                const bool want = model.Evaluate();
                g->OnTick();
                model.copy = model.current;
                ASSERT_EQ(g->IsOn(), want) << "step " << step;
                ASSERT_EQ(g->currentInputs(), model.current) << "step " << step;
            }
        }
    }
}

}  // namespace
