#pragma once

#include "engine/scene/Behaviour.h"

// Hides its object when enabled: this build is not the iOS one. (Of the platform markers only this one
// acts here; the others keep their objects as the scene made them, as in the Android build.)
class HideIfNotIOS final : public Behaviour {
public:
    void OnEnable() override;
};
