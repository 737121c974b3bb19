#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Mortar;
class Slider;
class Text;

// The mortar's setup window: fuse delay and launch speed. Q closes it; Z and X move the delay
// slider by 1.
class MortarSetupPopup final : public Behaviour {
public:
    Ref<GameObject> DarkBack;
    Ref<::Mortar> Mortar;
    Ref<Slider> DelaySlider;
    Ref<Text> DelayValueText;
    Ref<Slider> ForceSlider;
    Ref<Text> ForceValueText;

    // Shows the mortar's values; the sliders are set without notification, so opening the window
    // writes nothing and raises nothing.
    void ShowPopup(::Mortar& mortar);
    void OnDelaySliderValueChanged();
    void OnForceSliderValueChanged();
    // "MortarSettingsUpdate" with the bound mortar's GUID, speed and delay.
    void SendSettingsUpdate();
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Subscription delaySub_, forceSub_;
};
