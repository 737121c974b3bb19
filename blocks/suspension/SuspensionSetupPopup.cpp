/*
 * Ties the slider to the stiffness of one suspension at a time. ShowPopup has to run first,
 * because it stores the suspension that OnSliderValueChanged writes to. A change then goes to the
 * spring, the label and the event bus, in that order, while the step buttons touch only the
 * slider.
 */
#include "blocks/suspension/SuspensionSetupPopup.h"

#include "blocks/detail/SliderPopupKeys.h"
#include "blocks/suspension/Suspension.h"
#include "core/EventBus.h"
#include "core/events/SuspensionSettingsEventArgs.h"
#include "engine/math/FloatText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void SuspensionSetupPopup::ShowPopup(::Suspension& suspension) {
    Open();
    Suspension = &suspension;
    if (::Slider* s = Slider.get()) {
        s->SetValueWithoutNotify(suspension.Stiffness());
        if (Text* text = SpringStiffnessText.get()) text->SetText(FloatText::General(s->value()));
    }
}

void SuspensionSetupPopup::OnSliderValueChanged() {
    ::Suspension* suspension = Suspension.get();
    const ::Slider* s = Slider.get();
    // Without a bound suspension or a slider, nothing is written and no event goes out.
    if (!suspension || !s) return;
    suspension->SetStiffness(s->value());
    if (Text* text = SpringStiffnessText.get()) text->SetText(FloatText::General(s->value()));
    SuspensionSettingsEventArgs args;
    args.MultiblockGuid = detail::ItemGuidText(*suspension);
    args.Stiffness = s->value();
    EventBus::DispatchEvent("SuspensionSettingsUpdate", args);
}

void SuspensionSetupPopup::OnIncreaseClick() {
    if (::Slider* s = Slider.get()) s->SetValue(s->value() + 1.0f);
}

void SuspensionSetupPopup::OnDescreaseClick() {
    if (::Slider* s = Slider.get()) s->SetValue(s->value() - 1.0f);
}
