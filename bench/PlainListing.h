#pragma once

// The anchor of a screen that lists a folder: a plain directory listing with a stat of each file,
// `files` of them counted as the items processed.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstddef>
#include <filesystem>

namespace benchratios {

inline void PlainListingWithStat(benchmark::State& state, const std::filesystem::path& folder, int files) {
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            struct stat info {};
            if (::stat(entry.path().c_str(), &info) == 0) bytes += std::size_t(info.st_size);
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * files);
}

}  // namespace benchratios
