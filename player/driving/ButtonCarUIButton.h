#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Image;
class PushButton;
class Slider;

// The panel button of a wired push button: its touch control (named as its object) presses and
// releases the device; a mortar's button shows the cool-down.
class ButtonCarUIButton final : public Behaviour {
public:
    Ref<PushButton> Button;
    Ref<Image> Mask;
    Ref<Slider> CooldownSlider;

    void Update() override;
};
