/*
 * Runs submitted jobs in order on a thread that the first Submit starts, with mutex_ guarding the
 * queue and both flags but released while a job runs, so Submit never waits for a write.
 */
#include "saves/detail/SaveWriteWorker.h"

#include <exception>

#include "engine/platform/Debug.h"

namespace detail {

SaveWriteWorker::~SaveWriteWorker() {
    {
        // Without the lock, Run could test stop_, miss this notify and sleep forever.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SaveWriteWorker::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Tested under the lock, so two first submits cannot both start a thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void SaveWriteWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SaveWriteWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping with nothing left: pending saves are finished first
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before unlocking, or WaitIdle would take the empty queue for finished work.
        busy_ = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("save writer: unknown exception");
        }
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace detail
