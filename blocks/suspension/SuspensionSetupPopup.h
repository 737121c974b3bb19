#pragma once

#include "blocks/detail/SliderPopup.h"
#include "engine/scene/Ref.h"

class Suspension;
class Text;

// The suspension's setup window: one slider for the spring's stiffness.
class SuspensionSetupPopup final : public detail::SliderPopup {
public:
    Ref<::Suspension> Suspension;
    Ref<Text> SpringStiffnessText;

    // Shows the stiffness. The slider is set silently: opening neither writes a value clamped to the
    // slider's range into the spring nor raises "SuspensionSettingsUpdate".
    void ShowPopup(::Suspension& suspension);
    // Stiffness = slider, shows it, raises "SuspensionSettingsUpdate".
    void OnSliderValueChanged() override;
    void OnIncreaseClick();
    void OnDescreaseClick();
};
