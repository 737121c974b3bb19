#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class HoverEngine;
class Slider;
class Text;

// The hover engine's setup window: one slider in half units of height (slider = HoverLevel x 2).
class HoverEngineSetupPopup final : public Behaviour {
public:
    Ref<GameObject> DarkBack;
    Ref<::HoverEngine> HoverEngine;
    Ref<::Slider> Slider;
    Ref<Text> HeightValueText;

    // Shows HoverLevel x 2; the slider is set silently, so opening writes and raises nothing.
    void ShowPopup(::HoverEngine& engine);
    // HoverLevel = slider x 0.5, shows the slider value, raises "HoverSettingsUpdate".
    void OnSliderValueChanged();
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Subscription sliderSub_;
};
