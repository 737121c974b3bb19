#pragma once

#include "blocks/detail/SliderPopup.h"
#include "engine/scene/Ref.h"

class GasEngine;
class Text;

// The engine's setup window: one slider for MaxSpeed.
class EngineSetupPopup final : public detail::SliderPopup {
public:
    Ref<GasEngine> Engine;
    Ref<Text> SpeedValueText;

    // Shows MaxSpeed; the slider is set silently, so opening writes and raises nothing.
    void ShowPopup(GasEngine& engine);
    // MaxSpeed = slider, shows it, raises "GasEngineSettingsUpdate" with the truncated speed.
    void OnSliderValueChanged() override;
};
