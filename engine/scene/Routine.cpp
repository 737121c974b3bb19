/*
 * Connects Routine coroutines to the scheduler. A wait becomes a condition that is handed over on
 * suspension, while an awaited Routine is pushed on the task's stack and entered directly. When it
 * ends, its frame is popped and its parent resumes. All routines nested in one another share one
 * task.
 */
#include "engine/scene/Routine.h"

#include <exception>

#include "engine/platform/Debug.h"
#include "engine/scene/Time.h"
#include "engine/scene/detail/RoutineScheduler.h"

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    // The wait is stored as an absolute time: 2.5 seconds awaited at time 10 are due at 12.5.
    return {{detail::WaitKind::ScaledTime, Time::timeAsDouble() + static_cast<double>(w.seconds)}};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return {{detail::WaitKind::RealTime, Time::unscaledTimeAsDouble() + static_cast<double>(w.seconds)}};
}

void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::string_view("unknown exception in a routine"));
    }
}

bool Routine::WaitAwaiter::await_ready() const noexcept {
    using detail::WaitKind;
    switch (wait.kind) {
        case WaitKind::Until: return wait.predicate && wait.predicate();
        case WaitKind::While: return !wait.predicate || !wait.predicate();
        case WaitKind::Join: return !detail::RoutineScheduler::Get().IsRunning(wait.target);
        // Without catchUp the routine suspends even for a zero wait. The 1e-6 absorbs rounding, so
        // a due time of 2.0 is met at 1.9999995.
        case WaitKind::ScaledTime: return wait.catchUp && Time::timeAsDouble() >= wait.due - 1e-6;
        default: return false;
    }
}

bool Routine::WaitAwaiter::await_suspend(Handle h) noexcept {
    return detail::RoutineScheduler::Get().Suspend(h.promise().task, std::move(wait));
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    detail::RoutineTask* task = parent.promise().task;
    // The child needs the task before it runs, since its own waits suspend through it.
    child.promise().task = task;
    child.promise().continuation = parent;
    task->stack.push_back(child);
    return child;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    detail::RoutineTask* task = p.task;
    // The parent is not resumed after a failure, so no code past its co_await runs; the whole task
    // is asked to stop.
    if (p.failed) {
        if (task) task->stopRequested = true;
        return std::noop_coroutine();
    }
    if (p.continuation) {
        // Copied out first, because p lives in the frame that h.destroy() frees.
        std::coroutine_handle<> next = p.continuation;
        task->stack.pop_back();
        h.destroy();
        return next;
    }
    if (task) task->done = true;
    return std::noop_coroutine();
}
