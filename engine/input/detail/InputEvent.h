#pragma once
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace detail {

// One raw event waiting for the next Input::BeginFrame.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, MouseMove, MouseMotion, Scroll, TouchBegin, TouchMove, TouchEnd, TouchCancel,
                      Text, ReleaseAll };
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    int fingerId = 0;
    Vector2 vector;
    std::string text;
};

void EnqueueInputEvent(InputEvent event);

}  // namespace detail
