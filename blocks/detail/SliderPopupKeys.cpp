/*
 * Polls the keys of slider popups and looks up the GUID text of a device's item.
 */
#include "blocks/detail/SliderPopupKeys.h"

#include "core/MultiBlock.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"

namespace detail {

bool SliderPopupKeys(Slider* slider) {
    if (Input::GetKeyDown(KeyCode::Q)) return true;
    // Tested after Q, so that a popup without a slider can still be closed; only Z and X need one.
    if (slider == nullptr) return false;
    if (Input::GetKeyDown(KeyCode::Z)) slider->SetValue(slider->value() - 1.0f);
    else if (Input::GetKeyDown(KeyCode::X)) slider->SetValue(slider->value() + 1.0f);
    return false;
}

std::string ItemGuidText(const Component& device) {
    const MultiBlock* item = device.GetComponentInParent<MultiBlock>(true);
    return item ? item->GUID.ToString() : std::string();
}

}  // namespace detail
