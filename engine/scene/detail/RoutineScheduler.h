#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Coroutine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class Behaviour;

namespace detail {

// One started routine: its frame stack (root first; nested routines above it), host and wait.
struct RoutineTask {
    std::uint64_t id = 0;
    RefBase host;
    std::vector<Routine::Handle> stack;
    WaitCondition wait;
    int waitFrame = 0;
    std::vector<std::uint64_t> joiners;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
    bool isInvoke = false;
};

// Runs routines at the frame's resume points. A task stopped while it runs is finished when it
// next suspends (its frame cannot be destroyed under it).
class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    Coroutine Start(Behaviour& host, Routine routine, bool isInvoke);
    void Stop(std::uint64_t id);
    void StopAll(Behaviour& host, bool invokesOnly);
    bool IsRunning(std::uint64_t id) const;
    bool HasInvokes(const Behaviour& host) const;
    // Returns false when the wait is already over (no suspension).
    bool Suspend(RoutineTask* task, WaitCondition wait);

    void ResumeFixed();
    void ResumeFrame();
    void ResumeEndOfFrame();
    void Clear();
    std::size_t taskCount() const { return tasks_.size(); }

private:
    RoutineTask* Find(std::uint64_t id) const;
    void Resume(RoutineTask* task);
    void Finish(std::uint64_t id);
    void ResumeAll(std::vector<std::uint64_t>& list, WaitKind kind);

    std::unordered_map<std::uint64_t, std::unique_ptr<RoutineTask>> tasks_;
    std::vector<std::uint64_t> fixed_, frame_, endOfFrame_;
    std::uint64_t nextId_ = 1;
};

}  // namespace detail
