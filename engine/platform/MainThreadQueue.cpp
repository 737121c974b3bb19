/*
 * Keeps posted jobs in one list behind one mutex. Post appends to it, while Drain and Clear swap
 * the whole list out under the lock and work on it after release, so a job or a destructor may
 * call Post without deadlock.
 */
#include "engine/platform/MainThreadQueue.h"

#include <vector>
#include <exception>
#include <mutex>

#include "engine/platform/Debug.h"

namespace {

// Built on first use, so code running during static initialisation can already post.
std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> job) {
    // Calling an empty function would throw bad_function_call in Drain, far from the caller that
    // posted it.
    if (!job) return;
    std::lock_guard lock(QueueMutex());
    Queue().push_back(std::move(job));
}

std::size_t MainThreadQueue::Drain() {
    // A frame with nothing posted costs one lock and no allocation.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(QueueMutex());
        if (Queue().empty()) return 0;
        batch.swap(Queue());
    }
    for (auto& job : batch) {
        try {
            job();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException("unknown exception in a main-thread job");
        }
    }
    // Jobs that threw are counted too.
    return batch.size();
}

std::size_t MainThreadQueue::pendingCount() {
    std::lock_guard lock(QueueMutex());
    return Queue().size();
}

void MainThreadQueue::Clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(QueueMutex());
        dropped.swap(Queue());
    }
    // Destroyed outside the lock: a job's captures may post from their destructors.
}
