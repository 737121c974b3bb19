#pragma once

#include "engine/scene/Behaviour.h"

// The "more worlds" button: the world menu answers "MoreWorldsClicked".
class MoreWorlds final : public Behaviour {
public:
    // A copy of the card starts with no click listeners: each copy binds its own button.
    void Awake() override;
    void OnMoreClicked();
};
