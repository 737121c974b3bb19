#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Slider;

namespace detail {

// A device's setup window around one slider: the dark backdrop, the slider's handler while enabled, and
// the keys Q (close), Z and X (slider down and up by 1).
class SliderPopup : public Behaviour {
public:
    Ref<GameObject> DarkBack;
    Ref<::Slider> Slider;

    // Runs when the player moves the slider; never when the window sets it on opening.
    virtual void OnSliderValueChanged() = 0;
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Shows the window and its backdrop.
    void Open();

private:
    Subscription sliderSub_;
};

}  // namespace detail
