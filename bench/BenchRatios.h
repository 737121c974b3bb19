#pragma once
// A console reporter that also keeps each benchmark's times, so a bench can print ratios of one run's
// results (ours against the plain loop or library it sits on) beside our own build type.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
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
            Times& t = times_[run.run_name.function_name];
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
        std::printf("  %-64s %6.3f  (%s time)\n", label, cpu ? a->cpu / b->cpu : a->real / b->real,
                    cpu ? "CPU" : "real");
    }

private:
    std::map<std::string, Times> times_;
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
