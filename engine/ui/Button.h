#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

// A push button: onPointerDown when pressed, onPointerUp when released, onClick when released over
// it. Use UiEvents to press it, from the pointer or from tests.
class Button final : public Selectable {
public:
    UiEvent<> onClick;
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;

    bool isPressed() const { return pressed_; }

private:
    friend class UiEvents;
    bool pressed_ = false;
};
