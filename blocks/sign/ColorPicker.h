#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

// The colour-picker dialog as a UI model: opened with a starting colour, it reports each colour the
// player picks to the opener until it is closed.
class ColorPicker final : public Behaviour {
public:
    using Picked = std::function<void(const Color&)>;

    // showAlpha and showHex are display choices of the front end.
    void Open(const Color& start, Picked onPicked, bool showAlpha = true, bool showHex = false);
    // The player chose `color` (the front end, tests).
    void Pick(const Color& color);
    void Close();

    const Color& color() const { return color_; }
    bool isOpen() const { return gameObject()->activeSelf() && static_cast<bool>(onPicked_); }
    bool showAlpha() const { return showAlpha_; }
    bool showHex() const { return showHex_; }

private:
    Color color_ = Color::white;
    Picked onPicked_;
    bool showAlpha_ = true;
    bool showHex_ = false;
};
