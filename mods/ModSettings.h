#pragma once

#include <cstddef>
#include <cstdint>

// Limits of mod scripts (settings; tests and the composition root may change them).
struct ModSettings {
    static inline std::int64_t InstructionBudget = 20'000'000;  // per call from the game
    static inline std::size_t MemoryBytes = std::size_t{64} << 20;  // per script
    // Wall-clock time all of one script's calls in a frame may take together.
    static inline std::int64_t FrameMicroseconds = 30'000;
    // Frames in a row (each within a second of the last) in which a script ran into a limit before
    // it is stopped for good.
    static inline int StopsBeforeHalt = 3;
    // A block building blocks in its onPlace: deeper builds give nil.
    static inline int MaxPlaceNesting = 8;
    // The per-block data store.
    static inline std::size_t MaxDataEntries = 4096;  // per value kind
    static inline std::size_t MaxDataKeyBytes = 256;
    static inline std::size_t MaxDataTextBytes = 64 * 1024;
    // All keys and values of one block together, far below what a level save takes.
    static inline std::size_t MaxDataBytes = 256 * 1024;
    // Items a script may build in one call and in all; each build costs this much of the call's budget.
    static inline int MaxBuildsPerCall = 256;
    static inline int MaxBuilds = 4096;
    static inline std::int64_t BuildCost = 50'000;
};
