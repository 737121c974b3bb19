#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class JetEngine;
class Slider;
class Text;

// The jet engine's setup window: one slider for MaxForce.
class JetEngineSetupPopup final : public Behaviour {
public:
    Ref<GameObject> DarkBack;
    Ref<JetEngine> Engine;
    Ref<::Slider> Slider;
    Ref<Text> ThrustValueText;

    // Shows MaxForce; the slider is set silently, so opening writes and raises nothing.
    void ShowPopup(JetEngine& engine);
    // MaxForce = slider, shows it, raises "ThrusterSettingsUpdate" with the truncated force.
    void OnSliderValueChanged();
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Subscription sliderSub_;
};
