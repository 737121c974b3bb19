#pragma once

#include "engine/scene/Behaviour.h"

// The "more worlds" button: the world menu answers "MoreWorldsClicked".
class MoreWorlds final : public Behaviour {
public:
    void OnMoreClicked();
};
