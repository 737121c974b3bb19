/*
 * Drives coroutines from start to finish. Start registers a task and runs it up to its first
 * suspension; Suspend then files its id under the wait it asked for, and the Resume calls pick it
 * up from there. The queues hold ids instead of pointers, so an entry for a finished task just
 * fails to resolve in tasks_. Finish is the one place a task is removed, whether it ended or was
 * stopped, and it also wakes the routines joined to it.
 */
#include "engine/scene/detail/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/platform/Debug.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace detail {

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler* scheduler = new RoutineScheduler();  // outlives static teardown
    return *scheduler;
}

RoutineTask* RoutineScheduler::Find(std::uint64_t id) const {
    auto it = tasks_.find(id);
    return it == tasks_.end() ? nullptr : it->second.get();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const { return Find(id) != nullptr; }

// The body runs inside this call until it first suspends, so the returned Coroutine may already be
// finished.
Coroutine RoutineScheduler::Start(Behaviour& host, Routine routine, bool isInvoke) {
    if (!routine) return {};
    GameObject* go = host.gameObject();
    if (!go || !go->activeInHierarchy()) {
        Debug::LogError("StartCoroutine: \"" + host.name() + "\" is inactive or destroyed; the routine was not started");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    const std::uint64_t id = nextId_++;
    task->id = id;
    task->host = RefBase(&host);
    task->isInvoke = isInvoke;
    Routine::Handle h = routine.Release();
    h.promise().task = task.get();
    task->stack.push_back(h);
    RoutineTask* raw = task.get();
    // The task is in tasks_ and the host's list before the body runs, so a StopAll made from
    // inside it finds the task.
    tasks_.emplace(id, std::move(task));
    host.routines_.push_back(id);
    Resume(raw);
    return Coroutine(id);
}

void RoutineScheduler::Stop(std::uint64_t id) {
    RoutineTask* t = Find(id);
    if (!t) return;
    // A running frame cannot be destroyed, so only a flag is set; Resume finishes the task once
    // control returns to it.
    if (t->running) {
        t->stopRequested = true;
    } else {
        Finish(id);
    }
}

void RoutineScheduler::StopAll(Behaviour& host, bool invokesOnly) {
    // Copied because Finish erases ids from host.routines_ during the loop.
    const std::vector<std::uint64_t> ids = host.routines_;
    for (std::uint64_t id : ids) {
        RoutineTask* t = Find(id);
        if (t && (!invokesOnly || t->isInvoke)) Stop(id);
    }
}

bool RoutineScheduler::HasInvokes(const Behaviour& host) const {
    for (std::uint64_t id : host.routines_) {
        RoutineTask* t = Find(id);
        if (t && t->isInvoke && !t->stopRequested) return true;
    }
    return false;
}

// On false the caller carries on without suspending and task->wait is left unchanged.
bool RoutineScheduler::Suspend(RoutineTask* task, WaitCondition wait) {
    if (!task) return false;
    task->waitFrame = Time::frameCount();
    switch (wait.kind) {
        case WaitKind::Fixed: fixed_.push_back(task->id); break;
        case WaitKind::EndOfFrame: endOfFrame_.push_back(task->id); break;
        case WaitKind::Join: {
            RoutineTask* target = Find(wait.target);
            // Ids are not reused, so a target that cannot be found has already ended and there is
            // nothing to wait for.
            if (!target) return false;
            if (target == task) {
                Debug::LogError("A routine cannot wait for itself; the wait is skipped");
                return false;
            }
            target->joiners.push_back(task->id);
            break;
        }
        default: frame_.push_back(task->id); break;
    }
    task->wait = std::move(wait);
    return true;
}

void RoutineScheduler::Resume(RoutineTask* task) {
    const std::uint64_t id = task->id;
    task->wait = WaitCondition{};
    task->running = true;
    task->stack.back().resume();
    task->running = false;
    // Finish frees the task, so it must not be touched after this.
    if (task->done || task->stopRequested) Finish(id);
}

void RoutineScheduler::Finish(std::uint64_t id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    std::unique_ptr<RoutineTask> task = std::move(it->second);
    // Out of the map before frames are destroyed, so a Stop on this id from a local's destructor
    // finds nothing. The local pointer keeps the task alive until the end.
    tasks_.erase(it);
    if (auto* host = dynamic_cast<Behaviour*>(task->host.object())) {
        auto& list = host->routines_;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    // Innermost first: each frame is suspended (or finished), so destroying is safe.
    while (!task->stack.empty()) {
        Routine::Handle h = task->stack.back();
        task->stack.pop_back();
        h.destroy();
    }
    for (std::uint64_t j : task->joiners) {
        RoutineTask* waiter = Find(j);
        // A joiner may have been stopped or be waiting for something else by now; only one still
        // waiting on this id is resumed.
        if (waiter && !waiter->running && waiter->wait.kind == WaitKind::Join && waiter->wait.target == id) Resume(waiter);
    }
}

void RoutineScheduler::ResumeAll(std::vector<std::uint64_t>& list, WaitKind kind) {
    // Swapped out first, so a routine that waits for the same point again is queued for the next
    // call and cannot loop within this one.
    std::vector<std::uint64_t> batch;
    batch.swap(list);
    for (std::uint64_t id : batch) {
        RoutineTask* t = Find(id);
        if (t && !t->running && t->wait.kind == kind) Resume(t);
    }
}

void RoutineScheduler::ResumeFixed() { ResumeAll(fixed_, WaitKind::Fixed); }
void RoutineScheduler::ResumeEndOfFrame() { ResumeAll(endOfFrame_, WaitKind::EndOfFrame); }

void RoutineScheduler::ResumeFrame() {
    std::vector<std::uint64_t> batch;
    batch.swap(frame_);
    std::vector<std::uint64_t> keep;
    const int frame = Time::frameCount();
    for (std::uint64_t id : batch) {
        RoutineTask* t = Find(id);
        if (!t || t->running) continue;
        const WaitCondition& w = t->wait;
        bool ready = false;
        // A wait begun in frame 10 is first tested in frame 11, even if its time has already
        // passed.
        if (frame > t->waitFrame) {
            try {
                switch (w.kind) {
                    case WaitKind::NextFrame: ready = true; break;
                    case WaitKind::ScaledTime: ready = Time::timeAsDouble() >= w.due - 1e-6; break;
                    case WaitKind::RealTime: ready = Time::unscaledTimeAsDouble() >= w.due - 1e-6; break;
                    case WaitKind::Until: ready = w.predicate(); break;
                    case WaitKind::While: ready = !w.predicate(); break;
                    default: continue;  // stale entry
                }
            } catch (const std::exception& e) {
                Debug::LogException(e);
                // A predicate that throws ends its own routine; the rest of the batch goes on.
                Stop(id);
                continue;
            }
        }
        if (ready) {
            Resume(t);
        } else {
            keep.push_back(id);
        }
    }
    // Waits added during the loop go behind the older ones, which keeps the resume order stable.
    keep.insert(keep.end(), frame_.begin(), frame_.end());
    frame_ = std::move(keep);
}

void RoutineScheduler::Clear() {
    std::vector<std::uint64_t> ids;
    // Ids are copied first because Stop erases from tasks_.
    for (const auto& [id, t] : tasks_) ids.push_back(id);
    for (std::uint64_t id : ids) Stop(id);
    fixed_.clear();
    frame_.clear();
    endOfFrame_.clear();
}

}  // namespace detail
