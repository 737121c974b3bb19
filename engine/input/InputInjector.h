#pragma once
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

// Queues raw input events; Input::BeginFrame applies them in order. The desktop feeds SDL events
// through it; tests script frames with it. Thread-safe, though normally called on the main thread.
// Positions are screen pixels, origin bottom-left.
class InputInjector {
public:
    static void KeyDown(KeyCode key);  // a repeat while held is ignored
    static void KeyUp(KeyCode key);
    static void MouseButtonDown(int button);
    static void MouseButtonUp(int button);
    // Absolute pointer position; the change counts as motion.
    static void MoveMouse(Vector2 position);
    // Relative motion only (locked cursor); the position does not change.
    static void AddMouseMotion(Vector2 delta);
    static void Scroll(Vector2 delta);
    static void TouchBegin(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchEnd(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);
    static void Text(std::string_view utf8);
    // Releases every held key, button and touch (the window lost focus).
    static void ReleaseAll();
};
