#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Shield;
class Slider;
class Text;

// The shield's size window. Q closes it; Z and X move the slider by 1.
class ShieldSetupPopup final : public Behaviour {
public:
    Ref<GameObject> DarkBack;
    Ref<::Shield> Shield;
    Ref<::Slider> Slider;
    Ref<Text> SizeValueText;

    // Opening writes nothing and raises nothing (the slider is set without notification).
    void ShowPopup(::Shield& shield);
    // Size := the slider value truncated; "ShieldSettingsUpdate".
    void OnSliderValueChanged();
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Subscription sliderSub_;
};
