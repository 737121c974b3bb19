#pragma once
#include <coroutine>
#include <cstddef>
#include <utility>

#include "engine/scene/Coroutine.h"
#include "engine/scene/Waits.h"

namespace detail {
struct RoutineTask;
class RoutineScheduler;

enum class WaitKind { None, NextFrame, Fixed, EndOfFrame, ScaledTime, RealTime, Until, While, Join };
struct WaitCondition {
    WaitCondition() = default;
    WaitCondition(WaitKind k, double d = 0.0, std::function<bool()> p = {}, std::uint64_t t = 0, bool c = false)
        : kind(k), due(d), predicate(std::move(p)), target(t), catchUp(c) {}
    WaitKind kind = WaitKind::None;
    double due = 0.0;
    std::function<bool()> predicate;
    std::uint64_t target = 0;  // Join
    bool catchUp = false;      // ScaledTime: ready at once when due has passed
};
}  // namespace detail

// A C++20 coroutine run by the engine's frame loop: `Routine Blink() { ...; co_await WaitForSeconds{1}; }`.
// Lazy until Behaviour::StartCoroutine runs it (at once, up to its first wait). It may only
// co_await the waits of Waits.h, another Routine (runs inside this one, resumes this one when it
// ends), or a Coroutine handle. An exception escaping a routine is logged and stops it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        detail::WaitCondition wait;
        bool await_ready() const noexcept;
        bool await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        bool failed = false;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(WaitForNextFrame) { return {{detail::WaitKind::NextFrame}}; }
        WaitAwaiter await_transform(std::nullptr_t) { return {{detail::WaitKind::NextFrame}}; }
        WaitAwaiter await_transform(WaitForFixedUpdate) { return {{detail::WaitKind::Fixed}}; }
        WaitAwaiter await_transform(WaitForEndOfFrame) { return {{detail::WaitKind::EndOfFrame}}; }
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(detail::WaitForScaledTime w) {
            return {{detail::WaitKind::ScaledTime, w.due, {}, 0, true}};
        }
        WaitAwaiter await_transform(WaitUntil w) { return {{detail::WaitKind::Until, 0.0, std::move(w.predicate)}}; }
        WaitAwaiter await_transform(WaitWhile w) { return {{detail::WaitKind::While, 0.0, std::move(w.predicate)}}; }
        WaitAwaiter await_transform(Coroutine c) { return {{detail::WaitKind::Join, 0.0, {}, c.id()}}; }
        // The child is handed to the task's frame stack; it runs inside this routine.
        NestedAwaiter await_transform(Routine&& child) noexcept { return {child.Release()}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    friend class detail::RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};
