#pragma once

// Frame and fixed-step clocks, in seconds. Engine::Step advances them.
// A frame's deltaTime = min(unscaledDeltaTime * timeScale, maximumDeltaTime): time never jumps more
// than maximumDeltaTime per frame, which also caps how many fixed steps one frame catches up.
// Fixed steps run while fixedTime + fixedDeltaTime <= time; inside one, time() is fixedTime() and
// deltaTime() is fixedDeltaTime(). timeScale 0 stops time, fixed steps and scaled waits.
class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);  // > 0; takes effect from the next fixed step
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);         // >= 0
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);  // > 0, default 1/3 s
    // Sum of the frames' unscaled deltas (pinned deltas in tests), uncapped.
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float unscaledDeltaTime();
    // Wall clock since start-up (or Engine::Reset), whatever the frames were pinned to.
    static float realtimeSinceStartup();
    // Frames begun; 1 during the first Step.
    static int frameCount();
    // Scaled time since the last Single scene load finished.
    static float timeSinceLevelLoad();
    static bool inFixedTimeStep();
};
