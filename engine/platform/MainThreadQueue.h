#pragma once
#include <cstddef>
#include <functional>

// Hands work from any thread to the main thread. Engine::Step drains it once a frame.
// Jobs run in the order they were posted. A job posted while draining runs at the next Drain,
// so a job that re-posts itself cannot stall a frame. A job that throws is logged and the rest run.
class MainThreadQueue {
public:
    static void Post(std::function<void()> job);
    // Runs the jobs queued when the call starts; returns how many ran.
    static std::size_t Drain();
    static std::size_t pendingCount();
    // Drops every queued job without running it (Engine::Reset for tests).
    static void Clear();
};
