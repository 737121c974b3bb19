#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Graphic;
class RectTransform;

// Base of the widgets the pointer works (Button, Toggle, Slider, InputField, Dropdown).
// A widget takes input only while IsInteractable(): interactable, enabled and its object active.
class Selectable : public Behaviour {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool IsInteractable() const;

    // The graphic tinted by state (pressed, disabled) when drawn; may be empty.
    Ref<Graphic> targetGraphic;

    RectTransform* rectTransform() const;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

private:
    bool interactable_ = true;
};
