/*
 * Opens and closes the window together with its backdrop, and ties the slider subscription to the
 * enabled state, so OnSliderValueChanged runs only while the window is active.
 */
#include "blocks/detail/SliderPopup.h"

#include "blocks/detail/SliderPopupKeys.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"

namespace detail {

void SliderPopup::OnEnable() {
    if (::Slider* s = Slider.get()) sliderSub_ = s->onValueChanged.Subscribe([this](float) { OnSliderValueChanged(); });
}

void SliderPopup::OnDisable() { sliderSub_.Reset(); }

void SliderPopup::Update() {
    // Without a slider, Q still closes the window.
    if (SliderPopupKeys(Slider.get())) Close();
}

void SliderPopup::Open() {
    gameObject()->SetActive(true);
    if (GameObject* back = DarkBack.get()) back->SetActive(true);
}

void SliderPopup::Close() {
    if (GameObject* back = DarkBack.get()) back->SetActive(false);
    gameObject()->SetActive(false);
}

}  // namespace detail
