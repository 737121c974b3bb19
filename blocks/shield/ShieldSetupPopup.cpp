/*
 * Ties one shield to a size slider. ShowPopup loads the shield's size into the slider without
 * notification, and after that each slider change is written to the shield, shown as text and
 * announced as "ShieldSettingsUpdate". The slider subscription lasts from OnEnable to OnDisable,
 * and a change that arrives with no shield set is dropped.
 */
#include "blocks/shield/ShieldSetupPopup.h"

#include "blocks/detail/SliderPopupKeys.h"
#include "blocks/shield/Shield.h"
#include "core/EventBus.h"
#include "core/events/ShieldSettingsEventArgs.h"
#include "engine/math/FloatText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void ShieldSetupPopup::OnEnable() {
    if (::Slider* s = Slider.get()) sliderSub_ = s->onValueChanged.Subscribe([this](float) { OnSliderValueChanged(); });
}

void ShieldSetupPopup::OnDisable() { sliderSub_.Reset(); }

void ShieldSetupPopup::ShowPopup(::Shield& shield) {
    gameObject()->SetActive(true);
    Shield = &shield;
    if (::Slider* s = Slider.get()) {
        s->SetValueWithoutNotify(static_cast<float>(shield.Size()));
        if (Text* text = SizeValueText.get()) text->SetText(FloatText::General(s->value()));
    }
    if (GameObject* back = DarkBack.get()) back->SetActive(true);
}

void ShieldSetupPopup::OnSliderValueChanged() {
    ::Shield* shield = Shield.get();
    const ::Slider* s = Slider.get();
    if (!shield || !s) return;
    shield->SetSize(static_cast<int32_t>(s->value()));
    if (Text* text = SizeValueText.get()) text->SetText(FloatText::General(s->value()));
    ShieldSettingsEventArgs args;
    args.MultiblockGuid = detail::ItemGuidText(*shield);
    // Read back from the shield after SetSize rather than taken from the slider, so listeners get
    // the size the shield really holds. A slider at 3.7 asks for size 3.
    args.Size = shield->Size();
    EventBus::DispatchEvent("ShieldSettingsUpdate", args);
}

void ShieldSetupPopup::Close() {
    if (GameObject* back = DarkBack.get()) back->SetActive(false);
    gameObject()->SetActive(false);
}

void ShieldSetupPopup::Update() {
    if (detail::SliderPopupKeys(Slider.get())) Close();
}
