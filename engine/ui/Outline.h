#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

// An outline drawn around the graphic of its object while enabled (a selection mark).
class Outline final : public Behaviour {
public:
    Color effectColor = Color(0, 0, 0, 0.5f);
    Vector2 effectDistance = Vector2(1, -1);  // canvas units
};
