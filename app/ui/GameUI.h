#pragma once
#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class StatsMan;

// The build screen's switches from the settings menu: "ToggleHideButton" shows or hides the
// hide-interface button, "ShowDebugInfo" turns the statistics overlay on or off.
class GameUI final : public Behaviour {
public:
    Ref<GameObject> HideUIButton;
    Ref<StatsMan> DebugInfo;

    void OnRateClicked();

    void Awake() override;
    void OnDestroy() override;

private:
    Subscription hideSub_, debugSub_;
};
