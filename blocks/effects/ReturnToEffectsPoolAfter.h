#pragma once

#include "engine/scene/Behaviour.h"

// On an effect template: gives the effect back to the scene's EffectsPool Delay seconds after each
// time it is shown. Deactivating the effect stops the wait.
class ReturnToEffectsPoolAfter final : public Behaviour {
public:
    float Delay = 5;

    void OnEnable() override;
};
