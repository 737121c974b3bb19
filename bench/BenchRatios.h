#pragma once
// A console reporter that also keeps each benchmark's times, so a bench can print ratios of one run's
// results (ours against the plain loop or library it sits on) beside our own build type.
//
// Instruction counts: scripts/bench_instructions.py runs a bench under callgrind with collection off;
// each timed loop inside a `Counted` scope is collected and dumped under its benchmark's key and
// iteration count, and the script prints instructions per iteration and the same ratios from them.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#ifndef BRICKMOR_BUILD_TYPE
#define BRICKMOR_BUILD_TYPE "unknown"
#endif

namespace benchratios {

struct Times {
    double real = 0;  // seconds per iteration
    double cpu = 0;
};

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With repetitions the median (reported after the runs) stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const std::string& args = run.run_name.args;
            Times& t = times_[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            t.real = run.GetAdjustedRealTime() / unit;
            t.cpu = run.GetAdjustedCPUTime() / unit;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const Times* Find(const std::string& name) const {
        const auto it = times_.find(name);
        return it == times_.end() || it->second.real <= 0 ? nullptr : &it->second;
    }

    /// Prints "label  time(top) / time(bottom)". With the plain loop on top this is our share of its speed
    /// (its bandwidth or rate over ours); with ours on top it is how many times its time we take.
    void PrintRatio(const char* label, const std::string& top, const std::string& bottom, bool cpu) const {
        const Times* a = Find(top);
        const Times* b = Find(bottom);
        if (a == nullptr || b == nullptr) return;
        std::printf("  %-64s %6.3f  (%s time)  [%s / %s]\n", label, cpu ? a->cpu / b->cpu : a->real / b->real,
                    cpu ? "CPU" : "real", top.c_str(), bottom.c_str());
    }

    /// Prints how the time grows from `small` (`n` items) to `big` (`m` items): the exponent k of
    /// time ~ items^k (1 = linear).
    void PrintGrowth(const char* label, const std::string& small, double n, const std::string& big, double m) const {
        const Times* a = Find(small);
        const Times* b = Find(big);
        if (a == nullptr || b == nullptr) return;
        std::printf("  %-64s %6.3f  (growth exponent, CPU time)  {%s %g / %s %g}\n", label,
                    std::log(b->cpu / a->cpu) / std::log(m / n), small.c_str(), n, big.c_str(), m);
    }

private:
    std::map<std::string, Times> times_;
};

/// Brackets one benchmark's timed loop for the instruction counts: made right before the loop, `Done`
/// right after it; `Pause` and `Resume` in place of the state's own leave the untimed part uncounted.
/// Outside valgrind the requests do nothing.
class Counted {
public:
    Counted(benchmark::State& state, std::string key) : state_(state), key_(std::move(key)) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
    }
    Counted(benchmark::State& state, const std::string& name, int64_t arg)
        : Counted(state, name + "/" + std::to_string(arg)) {}
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() { Done(); }

    void Pause() {
        state_.PauseTiming();
        CALLGRIND_TOGGLE_COLLECT;
    }
    void Resume() {
        CALLGRIND_TOGGLE_COLLECT;
        state_.ResumeTiming();
    }
    void Done() {
        if (done_) return;
        done_ = true;
        CALLGRIND_TOGGLE_COLLECT;
        const std::string tag = "bench=" + key_ + " iterations=" + std::to_string(state_.iterations());
        CALLGRIND_DUMP_STATS_AT(tag.c_str());
    }

private:
    benchmark::State& state_;
    std::string key_;
    bool done_ = false;
};

inline void PrintBuildType() { std::printf("Our build type: %s\n", BRICKMOR_BUILD_TYPE); }

/// Runs the benchmarks the command line selects through `reporter`, then prints our build type (Debian's
/// library calls itself a debug build whatever ours is). The caller prints its ratios after.
inline void RunAll(int& argc, char** argv, Reporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintBuildType();
}

}  // namespace benchratios
