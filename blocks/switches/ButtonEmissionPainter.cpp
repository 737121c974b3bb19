/*
 * Stores the new glow colour, then rewrites the button's current state, which also replays the
 * sound and resends the signal.
 */
#include "blocks/switches/ButtonEmissionPainter.h"

#include "blocks/switches/PushButton.h"

void ButtonEmissionPainter::Paint(const Color& color) {
    ::PushButton* button = PushButton.get();
    if (!button) return;
    button->EmissionOnColor = color;
    button->SetIsOn(button->IsOn());
}
