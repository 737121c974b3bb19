#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

// A lamp's visible beam as render data: a translucent cone along its object's forward axis, in
// Color, drawn while enabled. Its length and opening follow the Light beside it.
class LightBeam final : public Behaviour {
public:
    ::Color Color = ::Color::white;
};
