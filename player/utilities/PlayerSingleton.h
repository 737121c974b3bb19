#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// Leads other parts to the local player. Each new player object replaces the instance; a
// destroyed player reads as none.
class PlayerSingleton final : public Behaviour {
public:
    static Ref<PlayerSingleton> Instance;
    void Awake() override { Instance = this; }
};
