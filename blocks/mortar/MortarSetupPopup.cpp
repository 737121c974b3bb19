/*
 * Binds two sliders to one mortar's fuse delay and launch speed. ShowPopup activates the window
 * and fills it from the mortar; after that each slider change is written to the mortar, shown in
 * its label and announced as an event. The slider subscriptions live only while the window is
 * enabled, and the Mortar reference decides which mortar is edited.
 */
#include "blocks/mortar/MortarSetupPopup.h"

#include "blocks/detail/SliderPopupKeys.h"
#include "blocks/mortar/Mortar.h"
#include "core/EventBus.h"
#include "core/events/MortarSettingsUpdateArgs.h"
#include "engine/math/FloatText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

// The label takes the slider's value, not the mortar's, so it matches the handle even if the
// slider limits what it was given.
void Show(const Slider* slider, Text* label) {
    if (slider && label) label->SetText(FloatText::General(slider->value()));
}

}  // namespace

void MortarSetupPopup::OnEnable() {
    if (Slider* s = DelaySlider.get()) delaySub_ = s->onValueChanged.Subscribe([this](float) { OnDelaySliderValueChanged(); });
    if (Slider* s = ForceSlider.get()) forceSub_ = s->onValueChanged.Subscribe([this](float) { OnForceSliderValueChanged(); });
}

// The callbacks capture this, so they are dropped whenever the window is disabled; OnEnable makes
// them anew.
void MortarSetupPopup::OnDisable() {
    delaySub_.Reset();
    forceSub_.Reset();
}

void MortarSetupPopup::ShowPopup(::Mortar& mortar) {
    // Activation comes first and runs OnEnable, so the sliders are already subscribed when their
    // values are set below. That is why the silent setter matters: a notifying one would write
    // back and raise events on opening.
    gameObject()->SetActive(true);
    Mortar = &mortar;
    if (Slider* s = DelaySlider.get()) s->SetValueWithoutNotify(mortar.ExplosionDelay);
    Show(DelaySlider.get(), DelayValueText.get());
    if (Slider* s = ForceSlider.get()) s->SetValueWithoutNotify(mortar.BulletSpeed);
    Show(ForceSlider.get(), ForceValueText.get());
    if (GameObject* back = DarkBack.get()) back->SetActive(true);
}

// The mortar is written before the event goes out, because SendSettingsUpdate reads the mortar and
// not the slider.
void MortarSetupPopup::OnDelaySliderValueChanged() {
    ::Mortar* mortar = Mortar.get();
    const Slider* s = DelaySlider.get();
    if (!mortar || !s) return;
    mortar->SetExplosionDelay(s->value());
    Show(s, DelayValueText.get());
    SendSettingsUpdate();
}

void MortarSetupPopup::OnForceSliderValueChanged() {
    ::Mortar* mortar = Mortar.get();
    const Slider* s = ForceSlider.get();
    if (!mortar || !s) return;
    mortar->SetBulletSpeed(s->value());
    Show(s, ForceValueText.get());
    SendSettingsUpdate();
}

// Carries both settings whichever slider moved: dragging the delay to 5 on a mortar with speed 20
// sends Delay 5 and Force 20.
void MortarSetupPopup::SendSettingsUpdate() {
    const ::Mortar* mortar = Mortar.get();
    if (!mortar) return;
    MortarSettingsUpdateArgs args;
    args.MultiblockGuid = detail::ItemGuidText(*mortar);
    args.Force = mortar->BulletSpeed;
    args.Delay = mortar->ExplosionDelay;
    EventBus::DispatchEvent("MortarSettingsUpdate", args);
}

// Deactivating the window also ends the subscriptions through OnDisable. The mortar stays bound
// until the next ShowPopup replaces it.
void MortarSetupPopup::Close() {
    if (GameObject* back = DarkBack.get()) back->SetActive(false);
    gameObject()->SetActive(false);
}

void MortarSetupPopup::Update() {
    if (detail::SliderPopupKeys(DelaySlider.get())) Close();
}
