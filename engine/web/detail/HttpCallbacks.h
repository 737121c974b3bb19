#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "engine/web/IHttp.h"

namespace detail {

// Which requests may still call back. Shared (by shared_ptr) between a client and the jobs it
// posts to MainThreadQueue, so a posted job finds out on the main thread whether its request was
// cancelled, even after the client itself is gone.
class HttpCallbacks : public std::enable_shared_from_this<HttpCallbacks> {
public:
    void Register(HttpRequestId id);
    void Cancel(HttpRequestId id);
    void CancelAll();
    bool IsLive(HttpRequestId id) const;

    // Runs `done` on the main thread unless the request is cancelled by then; the request ends.
    void PostCompletion(HttpRequestId id, HttpCompletion done, HttpResponse response);

    // Latest progress of one request; at most one progress job is queued at a time.
    struct Progress {
        HttpProgress callback;
        std::atomic<std::uint64_t> received{0};
        std::atomic<std::uint64_t> total{0};
        std::atomic<bool> queued{false};
    };
    void PostProgress(HttpRequestId id, const std::shared_ptr<Progress>& progress);

private:
    mutable std::mutex mutex_;
    std::unordered_set<HttpRequestId> live_;
};

}  // namespace detail
