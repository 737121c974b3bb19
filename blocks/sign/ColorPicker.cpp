/*
 * Holds the current colour and one callback: Open replaces any earlier callback, Pick stores the
 * colour before reporting it, and Close drops the callback so that later picks reach nobody.
 */
#include "blocks/sign/ColorPicker.h"

#include "engine/scene/GameObject.h"

void ColorPicker::Open(const Color& start, Picked onPicked, bool showAlpha, bool showHex) {
    color_ = start;
    onPicked_ = std::move(onPicked);
    showAlpha_ = showAlpha;
    showHex_ = showHex;
    gameObject()->SetActive(true);
}

void ColorPicker::Pick(const Color& color) {
    color_ = color;
    if (onPicked_) onPicked_(color);
}

void ColorPicker::Close() {
    onPicked_ = nullptr;
    gameObject()->SetActive(false);
}
