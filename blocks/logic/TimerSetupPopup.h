#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Slider;
class Text;
class Timer;

// The timer's setup window: seconds and ticks sliders; the delay is ticks + 40 x seconds.
class TimerSetupPopup final : public Behaviour {
public:
    Ref<GameObject> DarkBack;
    Ref<::Timer> Timer;
    Ref<Slider> SecondsSlider, TicksSlider;
    Ref<Text> SecondsValueText, TicksValueText;

    // Shows the timer's delay. The sliders are set without notification, so opening the window
    // neither writes a half-set BufferSize nor raises "TimerSettingsUpdate".
    void ShowPopup(::Timer& timer);
    void OnSecondsSliderValueChanged();
    void OnTicksSliderValueChanged();
    // Writes ticks + 40 x seconds to the timer, shows both values, raises "TimerSettingsUpdate".
    void ApplySliders();
    void Close();

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowValues();
    Subscription secondsSub_, ticksSub_;
};
