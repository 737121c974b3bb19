#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class OnlineModsCanvas;

// On the online canvas opened from the play screen: Escape on its first panel closes it and shows
// the play screen again (deeper panels lead back through their own buttons).
class OnlineMenuBack final : public Behaviour {
public:
    Ref<GameObject> PlayScreen;
    Ref<OnlineModsCanvas> Screens;

    void Update() override;
};
