#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

class RectTransform;

// Something drawn in a canvas (Text, Image). A graphic with raycastTarget set catches the pointer:
// it makes "is the pointer over UI" true and passes clicks to the widget it belongs to.
class Graphic : public Behaviour {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform* rectTransform() const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color color_ = Color::white;
    bool raycastTarget_ = true;
};
