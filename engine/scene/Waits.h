#pragma once
#include <functional>

// Things a Routine can co_await (besides another Routine or a Coroutine handle):
//   co_await WaitForNextFrame{};   (or co_await nullptr) resumes after Update of a later frame
//   co_await WaitForFixedUpdate{}; resumes after the physics of the next fixed step
//   co_await WaitForEndOfFrame{};  resumes after rendering of this frame
//   co_await WaitForSeconds{s};    scaled time (stops while timeScale is 0), checked after Update
//   co_await WaitForSecondsRealtime{s}; unscaled time, checked after Update
//   co_await WaitUntil{pred} / WaitWhile{pred}; tested at once, then after each Update
struct WaitForNextFrame {};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

namespace detail {
// Until scaled time reaches `due` (InvokeRepeating's drift-free schedule).
struct WaitForScaledTime {
    double due = 0.0;
};
}  // namespace detail
