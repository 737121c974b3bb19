#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace detail {

/// One worker thread that runs save writes one after another, so two writes of a slot never
/// interleave. Jobs must catch their own errors; an escaping exception is caught and logged.
class SaveWriteWorker {
public:
    SaveWriteWorker() = default;
    ~SaveWriteWorker();
    SaveWriteWorker(const SaveWriteWorker&) = delete;
    SaveWriteWorker& operator=(const SaveWriteWorker&) = delete;

    void Submit(std::function<void()> job);
    /// Blocks until every submitted job has run (tests, shutdown).
    void WaitIdle();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace detail
