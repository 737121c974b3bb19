#pragma once

#include "blocks/detail/SliderPopup.h"
#include "engine/scene/Ref.h"

class JetEngine;
class Text;

// The jet engine's setup window: one slider for MaxForce.
class JetEngineSetupPopup final : public detail::SliderPopup {
public:
    Ref<JetEngine> Engine;
    Ref<Text> ThrustValueText;

    // Shows MaxForce; the slider is set silently, so opening writes and raises nothing.
    void ShowPopup(JetEngine& engine);
    // MaxForce = slider, shows it, raises "ThrusterSettingsUpdate" with the truncated force.
    void OnSliderValueChanged() override;
};
