#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Behaviour.h"

// A keyboard shortcut of the button on the same object: the key's press clicks it.
class ButtonKeyboard final : public Behaviour {
public:
    ::KeyCode KeyCode = ::KeyCode::None;

    void Update() override;
};
