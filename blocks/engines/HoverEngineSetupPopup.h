#pragma once

#include "blocks/detail/SliderPopup.h"
#include "engine/scene/Ref.h"

class HoverEngine;
class Text;

// The hover engine's setup window: one slider in half units of height (slider = HoverLevel x 2).
class HoverEngineSetupPopup final : public detail::SliderPopup {
public:
    Ref<::HoverEngine> HoverEngine;
    Ref<Text> HeightValueText;

    // Shows HoverLevel x 2; the slider is set silently, so opening writes and raises nothing.
    void ShowPopup(::HoverEngine& engine);
    // HoverLevel = slider x 0.5, shows the slider value, raises "HoverSettingsUpdate".
    void OnSliderValueChanged() override;
};
