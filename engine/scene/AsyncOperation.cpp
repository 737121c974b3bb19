/*
 * Reads everything from the shared state; a default-made handle has none, so it reports zero
 * progress, is never done and drops callbacks.
 */
#include "engine/scene/AsyncOperation.h"

#include "engine/scene/detail/AsyncState.h"

float AsyncOperation::progress() const { return state_ ? state_->progress : 0.0f; }
bool AsyncOperation::isDone() const { return state_ && state_->done; }

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!state_ || !callback) return;
    if (state_->done) {
        callback(*this);
    } else {
        state_->callbacks.push_back(std::move(callback));
    }
}
