#pragma once
#include <cstdint>

namespace detail {
class RoutineScheduler;
}

// Handle to a routine started with Behaviour::StartCoroutine. A routine can co_await it to wait
// until it finishes or is stopped.
class Coroutine {
public:
    Coroutine() = default;
    bool isRunning() const;
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const Coroutine&) const = default;
    std::uint64_t id() const { return id_; }

private:
    friend class detail::RoutineScheduler;
    explicit Coroutine(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};
