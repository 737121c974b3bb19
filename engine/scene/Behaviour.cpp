/*
 * Runs coroutines and delayed calls through one RoutineScheduler. Both start in StartTask, whose
 * flag marks delayed calls; CancelInvoke passes true to StopAll where the other callers pass
 * false.
 */
#include "engine/scene/Behaviour.h"

#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/detail/Lifecycle.h"
#include "engine/scene/detail/RoutineScheduler.h"

namespace {

// The first wait always lasts into a later frame, like WaitForSeconds.
Routine InvokeOnce(std::function<void()> fn, float seconds) {
    // fn is held by value in the coroutine frame, so it outlives the Invoke call that passed it.
    co_await WaitForSeconds{seconds};
    fn();
}

// Due times advance by `rate` from the first one, so calls do not drift with frame timing; a
// frame longer than `rate` makes the calls it covers.
Routine InvokeEvery(std::function<void()> fn, double due, double rate) {
    co_await WaitForSeconds{static_cast<float>(due - Time::timeAsDouble())};
    for (;;) {
        fn();
        // Counted from the due time, not the present: with rate 0.5, a call due at 2.0 but made at
        // 2.1 is followed by one due at 2.5.
        due += rate;
        co_await detail::WaitForScaledTime{due};
    }
}

}  // namespace

bool Coroutine::isRunning() const { return id_ != 0 && detail::RoutineScheduler::Get().IsRunning(id_); }

Behaviour::~Behaviour() {
    if (!routines_.empty()) detail::RoutineScheduler::Get().StopAll(*this, false);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without a game object the flag is just stored.
    if (gameObject()) detail::Lifecycle::Refresh(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

Coroutine Behaviour::StartCoroutine(Routine routine) { return StartTask(std::move(routine), false); }

Coroutine Behaviour::StartTask(Routine routine, bool isInvoke) {
    return detail::RoutineScheduler::Get().Start(*this, std::move(routine), isInvoke);
}

void Behaviour::StopCoroutine(const Coroutine& routine) {
    // Searching this behaviour's own ids makes a handle from another behaviour do nothing.
    for (std::uint64_t id : routines_) {
        if (id == routine.id()) {
            detail::RoutineScheduler::Get().Stop(id);
            return;
        }
    }
}

void Behaviour::StopAllCoroutines() { detail::RoutineScheduler::Get().StopAll(*this, false); }

void Behaviour::Invoke(std::function<void()> fn, float seconds) {
    if (!fn) return;
    StartTask(InvokeOnce(std::move(fn), seconds), true);
}

void Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    if (!fn) return;
    // Written as a negation so that NaN is refused too. A zero rate would never move the due time
    // forward in InvokeEvery.
    if (!(rate > 0.0f)) {
        Debug::LogError("InvokeRepeating: the rate must be > 0 seconds (\"" + name() + "\")");
        return;
    }
    StartTask(InvokeEvery(std::move(fn), Time::timeAsDouble() + delay, rate), true);
}

void Behaviour::CancelInvoke() { detail::RoutineScheduler::Get().StopAll(*this, true); }

bool Behaviour::IsInvoking() const { return detail::RoutineScheduler::Get().HasInvokes(*this); }
