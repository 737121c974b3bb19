#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// This frame's input, read by game code on the main thread. Events arrive through InputInjector
// (the desktop's SDL pump, or tests) and become state at BeginFrame, which Engine::Step calls at the
// start of each frame.
//
// A key pressed and released before one BeginFrame is seen over two frames (down+held, then up),
// so GetKey never misses a quick tap; the same holds for touches that begin and end at once.
//
// Axes:
// - "Horizontal" (A/D, Left/Right) and "Vertical" (S/W, Down/Up): GetAxisRaw is -1, 0 or 1
//   (both directions held = 0); GetAxis moves toward the raw value at 3 units/s and back to 0 at
//   3 units/s, snapping through 0 when the direction reverses (frame time from BeginFrame).
// - "Mouse X", "Mouse Y": mouse motion this frame in pixels x 0.1 (relative motion counts, so it
//   works with a locked cursor). "Mouse ScrollWheel": vertical scroll this frame x 0.1.
//   Raw and smoothed are the same for these.
// An unknown axis name is logged once and reads 0.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // 0 left, 1 right, 2 middle, up to 6.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin bottom-left, z = 0.
    static Vector3 mousePosition();
    // Motion this frame in pixels (absolute moves and relative motion together).
    static Vector2 mouseDelta();
    // Scroll this frame; y > 0 is away from the user.
    static Vector2 mouseScrollDelta();

    // "Mouse X", "Mouse Y" and "Mouse ScrollWheel" read a pixel of motion as this much.
    static constexpr float kMouseAxisScale = 0.1f;
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);

    static int touchCount();
    // The i-th touch in the order they began; a default Touch when out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // UTF-8 text typed this frame.
    static const std::string& inputString();

    // The UI module answers "is this pointer over a UI element" (pointerId -1 = mouse, else a finger).
    static void SetPointerOverUIProvider(std::function<bool(int pointerId)> provider);
    static bool IsPointerOverUI(int pointerId = -1);

    // Turns queued events into this frame's state; `unscaledDeltaTime` drives axis smoothing.
    static void BeginFrame(float unscaledDeltaTime);
    // Same, timing the frame by the steady clock (capped at 1/3 s).
    static void BeginFrame();
    // Forgets all state and queued events (Engine::Reset for tests). Keeps the UI provider.
    static void Reset();
};
