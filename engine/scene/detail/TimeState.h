/*
 * Defines the clock values reached through Clock(), starting with a 0.02 s fixed step, or 50 steps
 * per second.
 */
#pragma once
#include <chrono>

namespace detail {

struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double levelLoadTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
    // Read at construction from a clock that never runs backwards.
    std::chrono::steady_clock::time_point startup = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastStep{};
    bool hasLastStep = false;
};

TimeState& Clock();
void ResetClock();

}  // namespace detail
