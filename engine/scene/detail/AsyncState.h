/*
 * Keeps progress, completion and callbacks in one record; AsyncOperation is only passed by
 * reference here.
 */
#pragma once
#include <functional>
#include <vector>

class AsyncOperation;

namespace detail {
struct AsyncState {
    float progress = 0.0f;
    bool done = false;
    std::vector<std::function<void(AsyncOperation&)>> callbacks;
};
}  // namespace detail
