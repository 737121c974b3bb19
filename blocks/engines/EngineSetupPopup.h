#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GasEngine;
class Slider;
class Text;

// The engine's setup window: one slider for MaxSpeed.
class EngineSetupPopup final : public Behaviour {
public:
    Ref<GameObject> DarkBack;
    Ref<GasEngine> Engine;
    Ref<::Slider> Slider;
    Ref<Text> SpeedValueText;

    // Shows MaxSpeed; the slider is set silently, so opening writes and raises nothing.
    void ShowPopup(GasEngine& engine);
    // MaxSpeed = slider, shows it, raises "GasEngineSettingsUpdate" with the truncated speed.
    void OnSliderValueChanged();
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Subscription sliderSub_;
};
