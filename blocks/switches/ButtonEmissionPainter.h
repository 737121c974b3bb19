#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class PushButton;

// Takes a paint colour as the glow its push button shows while pressed.
class ButtonEmissionPainter final : public Behaviour {
public:
    Ref<::PushButton> PushButton;

    // The button keeps its on/off state; setting it again refreshes the look.
    void Paint(const Color& color);
};
