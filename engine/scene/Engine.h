#pragma once
#include <functional>

#include "engine/platform/CallbackToken.h"

// The frame driver. One Step is one frame, in this order:
//   1. clocks advance; MainThreadQueue drains; Input::BeginFrame; input hooks
//   2. zero or more fixed steps, each: pending Starts, FixedUpdate of all, fixed-step hooks
//      (physics step and contact callbacks), then WaitForFixedUpdate routines resume
//   3. pending Starts, Update of all, then frame waits resume (next frame, seconds, predicates)
//   4. LateUpdate of all
//   5. render hooks
//   6. WaitForEndOfFrame routines resume, end-of-frame hooks
//   7. deferred destroys (Destroy), then scene loads requested during the frame
// Hooks are owned by their tokens (dropping the token removes the hook); within a kind they run
// by ascending order, then registration. Hooks outlive Engine::Reset.
class Engine {
public:
    using Hook = std::function<void()>;

    // Runs one frame timed by the steady clock since the previous Step (0 for the first).
    static void Step();
    // Runs one frame of exactly dt unscaled seconds (tests, fixed-rate loops).
    static void Step(float dt);
    // True while a Step runs.
    static bool inFrame();

    [[nodiscard]] static CallbackToken AddInputHook(Hook hook, int order = 0);
    [[nodiscard]] static CallbackToken AddFixedStepHook(Hook hook, int order = 0);
    [[nodiscard]] static CallbackToken AddRenderHook(Hook hook, int order = 0);
    [[nodiscard]] static CallbackToken AddEndOfFrameHook(Hook hook, int order = 0);
    // Runs at the end of Engine::Reset so modules can drop state tied to the destroyed scenes.
    [[nodiscard]] static CallbackToken AddResetHook(Hook hook, int order = 0);

    // For tests: destroys every object (OnDisable/OnDestroy run), stops routines, clears scenes
    // and scene builders, Resources, layer names, clocks, the main-thread queue and input state,
    // and starts a fresh empty active scene. Refused inside a Step.
    static void Reset();
};
