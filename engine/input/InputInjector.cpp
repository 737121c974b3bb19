/*
 * Wraps each kind of raw input in an InputEvent and appends it to the queue that Input::BeginFrame
 * drains. No state is kept or checked here: repeats, unknown fingers and clashes within a frame
 * are settled when the events are applied.
 */
#include "engine/input/InputInjector.h"

#include "engine/input/detail/InputEvent.h"

using detail::InputEvent;

namespace {

void Key(InputEvent::Kind kind, KeyCode key) {
    // None and Count are not real keys, and the code that applies key events indexes its bitsets
    // without a check, so both are stopped here.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    InputEvent e;
    e.kind = kind;
    e.key = key;
    detail::EnqueueInputEvent(std::move(e));
}

// Mouse and scroll events leave fingerId at 0, which their handling does not read.
void Vec(InputEvent::Kind kind, Vector2 v, int fingerId = 0) {
    InputEvent e;
    e.kind = kind;
    e.vector = v;
    e.fingerId = fingerId;
    detail::EnqueueInputEvent(std::move(e));
}

}  // namespace

void InputInjector::KeyDown(KeyCode key) { Key(InputEvent::Kind::KeyDown, key); }
void InputInjector::KeyUp(KeyCode key) { Key(InputEvent::Kind::KeyUp, key); }
void InputInjector::MouseButtonDown(int button) { Key(InputEvent::Kind::KeyDown, MouseButtonKey(button)); }
void InputInjector::MouseButtonUp(int button) { Key(InputEvent::Kind::KeyUp, MouseButtonKey(button)); }
void InputInjector::MoveMouse(Vector2 position) { Vec(InputEvent::Kind::MouseMove, position); }
void InputInjector::AddMouseMotion(Vector2 delta) { Vec(InputEvent::Kind::MouseMotion, delta); }
void InputInjector::Scroll(Vector2 delta) { Vec(InputEvent::Kind::Scroll, delta); }
void InputInjector::TouchBegin(int fingerId, Vector2 position) { Vec(InputEvent::Kind::TouchBegin, position, fingerId); }
void InputInjector::TouchMove(int fingerId, Vector2 position) { Vec(InputEvent::Kind::TouchMove, position, fingerId); }
void InputInjector::TouchEnd(int fingerId, Vector2 position) { Vec(InputEvent::Kind::TouchEnd, position, fingerId); }
// The empty vector is not used: a cancelled touch stays at its last position.
void InputInjector::TouchCancel(int fingerId) { Vec(InputEvent::Kind::TouchCancel, {}, fingerId); }

void InputInjector::Text(std::string_view utf8) {
    if (utf8.empty()) return;
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::string(utf8);
    detail::EnqueueInputEvent(std::move(e));
}

// One event stands for all releases. It is expanded when applied, so it also covers presses queued
// ahead of it.
void InputInjector::ReleaseAll() {
    InputEvent e;
    e.kind = InputEvent::Kind::ReleaseAll;
    detail::EnqueueInputEvent(std::move(e));
}
