/*
 * Tracks which request ids may still call back and checks them on the main thread. An id must be
 * registered before its completion is posted, or the posted job finds nothing and drops the
 * response.
 */
#include "engine/web/detail/HttpCallbacks.h"

#include "engine/platform/MainThreadQueue.h"

namespace detail {

void HttpCallbacks::Register(HttpRequestId id) {
    std::lock_guard lock(mutex_);
    live_.insert(id);
}

void HttpCallbacks::Cancel(HttpRequestId id) {
    std::lock_guard lock(mutex_);
    live_.erase(id);
}

void HttpCallbacks::CancelAll() {
    std::lock_guard lock(mutex_);
    live_.clear();
}

bool HttpCallbacks::IsLive(HttpRequestId id) const {
    std::lock_guard lock(mutex_);
    return live_.count(id) > 0;
}

void HttpCallbacks::PostCompletion(HttpRequestId id, HttpCompletion done, HttpResponse response) {
    MainThreadQueue::Post([self = shared_from_this(), id, done = std::move(done), response = std::move(response)] {
        {
            std::lock_guard lock(self->mutex_);
            // Erasing claims the request, so a second completion for the same id does nothing. The
            // lock is released before `done` runs, so `done` may register or cancel without
            // deadlock.
            if (self->live_.erase(id) == 0) return;
        }
        if (done) done(response);
    });
}

void HttpCallbacks::PostProgress(HttpRequestId id, const std::shared_ptr<Progress>& progress) {
    if (!progress || !progress->callback || progress->queued.exchange(true)) return;
    MainThreadQueue::Post([self = shared_from_this(), id, progress] {
        // Cleared before the counters are read, so an update arriving during the callback can
        // queue another job instead of being lost.
        progress->queued.store(false);
        if (self->IsLive(id)) progress->callback(progress->received.load(), progress->total.load());
    });
}

}  // namespace detail
