#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Slider;
class Suspension;
class Text;

// The suspension's setup window: one slider for the spring's stiffness.
class SuspensionSetupPopup final : public Behaviour {
public:
    Ref<GameObject> DarkBack;
    Ref<::Suspension> Suspension;
    Ref<::Slider> Slider;
    Ref<Text> SpringStiffnessText;

    // Shows the stiffness. The slider is set silently: opening neither writes a value clamped to the
    // slider's range into the spring nor raises "SuspensionSettingsUpdate".
    void ShowPopup(::Suspension& suspension);
    // Stiffness = slider, shows it, raises "SuspensionSettingsUpdate".
    void OnSliderValueChanged();
    void OnIncreaseClick();
    void OnDescreaseClick();
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Subscription sliderSub_;
};
