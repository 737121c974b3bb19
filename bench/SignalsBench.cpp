// Signal propagation: a chain of logic gates (100, 1,000, 10,000) evaluated on one tick, and one switch fanned out to
// 1,000 receivers. Each is compared with the plain loop it sits on (a vector of callbacks, a vector of
// bools). Figures: ns per delivered signal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/BenchRatios.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/logic/Logic.h"
#include "blocks/switches/Switcher.h"
#include "core/EventBus.h"
#include "core/connections/Connection.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/connections/SignalSender.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr int kCount = 1000;

// The flags and the components are set from the same two arguments, so a point marked as sender
// carries a SignalSender and one marked as receiver a MultiSignalReceiver. Callers rely on this
// when they fetch those components from the returned point.
Connection* MakePoint(ItemType type, bool sends, bool receives, GameObject* item) {
    GameObject* go = GameObject::Create("Point", item->transform());
    if (sends) go->AddComponent<SignalSender>();
    if (receives) go->AddComponent<MultiSignalReceiver>();
    auto* point = go->AddComponent<Connection>();
    point->Type = type;
    point->IsSignalSender = sends;
    point->IsSignalReceiver = receives;
    point->MainObject = item;
    return point;
}

// Returns the switch and hands its connection point back through the reference, since the caller
// needs the point to wire up the first receiver.
Switcher* MakeSwitch(Connection*& point) {
    GameObject* item = GameObject::Create("Switch");
    auto* sw = item->AddComponent<Switcher>();
    point = MakePoint(ItemType::Switch, true, false, item);
    sw->SignalSender = point->GetComponent<SignalSender>();
    return sw;
}

void Setup() {
    Engine::Reset();
    Debug::SetStderrEnabled(false);
}

// Builds switch -> gate 0 -> gate 1 and so on, then times one flip of the switch plus one tick.
// The number of gates comes from the Arg values at the registration.
void BM_GateChainTick(benchmark::State& state) {
    Setup();
    const int gates = static_cast<int>(state.range(0));
    ConnectionRules rules;
    Connection* previous = nullptr;
    Switcher* sw = MakeSwitch(previous);
    for (int i = 0; i < gates; ++i) {
        GameObject* item = GameObject::Create("Gate");
        auto* gate = item->AddComponent<Logic>();
        // One point serves as both the gate's input and its output, so the sender and the receiver
        // fetched below come from the same object.
        Connection* point = MakePoint(ItemType::LogicOr, true, true, item);
        // Each gate has a single incoming connection, and an OR of one input equals that input, so
        // the switch's value passes down the chain without being inverted.
        gate->Type = LogicType::Or;
        gate->SignalSender = point->GetComponent<SignalSender>();
        gate->SignalReceiverInput = point->GetComponent<MultiSignalReceiver>();
        gate->Init();
        rules.Connect(*previous, *point);
        // The point just wired becomes the source for the next round. With three gates the links
        // are switch to 0, 0 to 1 and 1 to 2.
        previous = point;
    }
    Engine::Step(0.001f);  // gates subscribe to the ticks
    bool on = false;
    // An even number of flips brings the switch back to off, so the timed loop starts from the
    // same state as a new chain.
    for (int i = 0; i < 4; ++i) {  // first sends find and keep their points
        sw->SetIsOn(on = !on);
        EventBus::DispatchEvent("OnTick");
    }
    benchratios::Counted counted(state, "BM_GateChainTick", gates);
    for (auto _ : state) {
        // The value alternates so that each iteration feeds a change into the chain rather than
        // repeating the last state.
        sw->SetIsOn(on = !on);
        EventBus::DispatchEvent("OnTick");  // every gate evaluates and delivers to the next
    }
    counted.Done();
    // One delivery per gate per tick (the switch's own one is not counted).
    state.SetItemsProcessed(state.iterations() * gates);
    // The rate divides the deliveries by the elapsed time and the inversion turns that into time
    // per delivery. With 1,000 gates, 500 iterations and 0.01 s, 500,000 deliveries give 50
    // million a second, or 20 ns each, held as a fraction of a second.
    state.counters["ns_per_signal"] = benchmark::Counter(static_cast<double>(state.iterations() * gates),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(BM_GateChainTick)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SwitchFanOut(benchmark::State& state) {
    Setup();
    ConnectionRules rules;
    Connection* swPoint = nullptr;
    Switcher* sw = MakeSwitch(swPoint);
    int seen = 0;
    for (int i = 0; i < kCount; ++i) {
        GameObject* item = GameObject::Create("Pixel");
        Connection* point = MakePoint(ItemType::Pixel, false, true, item);
        // The callback keeps a reference to a local variable, so no signal may reach these
        // receivers once this function has returned. A true adds 1 and a false adds 0, so an "on"
        // send to all of them raises the count by 1,000.
        point->GetComponent<MultiSignalReceiver>()->OnSignalReceived = [&seen](bool v, const Guid&) { seen += v; };
        rules.Connect(*swPoint, *point);
    }
    SignalSender* sender = swPoint->GetComponent<SignalSender>();
    bool on = false;
    sender->SetIsOn(on = !on);  // the first send finds and keeps its point
    benchratios::Counted counted(state, "BM_SwitchFanOut");
    for (auto _ : state) {
        // Drives the sender directly and not through the Switcher, so the switch's own work stays
        // out of the figure.
        sender->SetIsOn(on = !on);
        benchmark::DoNotOptimize(seen);
    }
    counted.Done();
    (void)sw;
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_signal"] = benchmark::Counter(static_cast<double>(state.iterations() * kCount),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(BM_SwitchFanOut)->Unit(benchmark::kMicrosecond);

// Baselines: the same deliveries as plain calls through std::function, no scene, no handles.
void BM_PlainCallbackFanOut(benchmark::State& state) {
    int seen = 0;
    // The vector holds 1,000 copies of one callback, and all the copies refer to the same counter.
    std::vector<std::function<void(bool, const Guid&)>> receivers(kCount, [&seen](bool v, const Guid&) { seen += v; });
    const Guid sender = Guid::NewGuid();
    bool on = false;
    benchratios::Counted counted(state, "BM_PlainCallbackFanOut");
    for (auto _ : state) {
        on = !on;
        for (auto& r : receivers) r(on, sender);
        benchmark::DoNotOptimize(seen);
    }
    counted.Done();
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_signal"] = benchmark::Counter(static_cast<double>(state.iterations() * kCount),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainCallbackFanOut)->Unit(benchmark::kMicrosecond);

// Two buffers stand in for the gates: each cell takes its left neighbour's value from the previous
// round. Slot 0 is the input, hence gates + 1 cells. A value entered in round 1 reaches cell 1 in
// round 2 and cell 3 in round 4.
void BM_PlainBoolChain(benchmark::State& state) {
    const int gates = static_cast<int>(state.range(0));
    std::vector<bool> last(gates + 1, false), current(gates + 1, false);
    bool on = false;
    benchratios::Counted counted(state, "BM_PlainBoolChain", gates);
    for (auto _ : state) {
        current[0] = on = !on;
        for (int i = 1; i <= gates; ++i) current[static_cast<size_t>(i)] = last[static_cast<size_t>(i - 1)];
        // Copied only after the whole pass. If the loop read from the buffer it writes, one value
        // would run through all the cells in a single round.
        last = current;
        benchmark::DoNotOptimize(last);
    }
    counted.Done();
    state.SetItemsProcessed(state.iterations() * gates);
    state.counters["ns_per_signal"] = benchmark::Counter(static_cast<double>(state.iterations() * gates),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainBoolChain)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("Our time over the plain loop's (1 = as fast):\n");
    // The "/1000" suffix is what the benchmark library appends for Arg(1000), so these names
    // depend on the Arg lists at the registrations.
    reporter.PrintRatio("Signal through a 1,000-gate chain vs a plain bool chain", "BM_GateChainTick/1000",
                        "BM_PlainBoolChain/1000", true);
    reporter.PrintRatio("One switch to 1,000 receivers vs plain callbacks", "BM_SwitchFanOut", "BM_PlainCallbackFanOut",
                        true);
    // The sizes are passed beside the names because growth is judged against them: at a constant
    // cost per gate, ten times the gates take ten times as long.
    reporter.PrintGrowth("Gate chain tick, 100 -> 1,000 gates", "BM_GateChainTick/100", 100, "BM_GateChainTick/1000",
                         1000);
    reporter.PrintGrowth("Gate chain tick, 1,000 -> 10,000 gates", "BM_GateChainTick/1000", 1000,
                         "BM_GateChainTick/10000", 10000);
    return 0;
}
