#pragma once
#include <functional>
#include <memory>

namespace detail {
struct AsyncState;
}

// Progress of an asynchronous scene load. Shared handle: copies see the same operation.
// The load builds the scene at the end of the next frame (progress 0.9, objects not yet active),
// then activates it at the end of the frame after (progress 1, isDone, sceneLoaded, callbacks).
class AsyncOperation {
public:
    AsyncOperation() = default;
    float progress() const;
    bool isDone() const;
    // Called once when done; at once if it already is.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // Internal.
    explicit AsyncOperation(std::shared_ptr<detail::AsyncState> state) : state_(std::move(state)) {}
    detail::AsyncState* state() const { return state_.get(); }

private:
    std::shared_ptr<detail::AsyncState> state_;
};
