#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

// On the link line template: the colour the line was made with, so that its look can be restored.
class LineRendererInit final : public Behaviour {
public:
    ::Color Color = ::Color::white;
    bool IsInitialized = false;
};
