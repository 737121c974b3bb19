#pragma once

#include "engine/scene/Behaviour.h"

// Hides its object outside the United States (by the locale's region), each time it is shown.
class DisableIfNotRegion final : public Behaviour {
public:
    void OnEnable() override;
};
