#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

// A component that can be switched off, and hosts routines and timed calls.
// Routines stop when the host is destroyed or its object becomes inactive; disabling the
// component alone does not stop them.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs routine at once up to its first wait. Fails (logged, empty handle) on an inactive object.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Calls fn after `seconds` of scaled time.
    void Invoke(std::function<void()> fn, float seconds);
    // Calls fn after `delay`, then every `rate` seconds of scaled time (rate > 0), without drift.
    void InvokeRepeating(std::function<void()> fn, float delay, float rate);
    // Cancels every pending Invoke/InvokeRepeating of this component.
    void CancelInvoke();
    bool IsInvoking() const;

protected:
    Behaviour() = default;
    // A copy keeps the enabled flag, not the running routines.
    Behaviour(const Behaviour& other) : Component(other) {}

private:
    friend class detail::RoutineScheduler;
    friend struct detail::Lifecycle;
    Coroutine StartTask(Routine routine, bool isInvoke);
    std::vector<std::uint64_t> routines_;  // ids of this host's running tasks
};
