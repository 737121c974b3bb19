/*
 * Polls the touch control registered under this object's name and turns its edges into device
 * state: down switches the push button on, up switches it off, and both are announced as
 * "ButtonValueSet". The cool-down slider is refreshed whether or not the button is touched.
 */
#include "player/driving/ButtonCarUIButton.h"

#include "blocks/mortar/Mortar.h"
#include "blocks/switches/PushButton.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/events/ValueSetEventArgs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchControls.h"

namespace {
// Reads the state back from the button, so it has to run after SetIsOn. Without an enclosing
// MultiBlock the guid keeps its default.
void Announce(PushButton& button) {
    ValueSetEventArgs args;
    args.IsOn = button.IsOn();
    if (const auto* item = button.GetComponentInParent<MultiBlock>(true)) args.MultiblockGuid = item->GUID;
    EventBus::DispatchEvent("ButtonValueSet", args);
}
}  // namespace

void ButtonCarUIButton::Update() {
    PushButton* button = Button.get();
    if (!button) return;  // deleted while seated
    const std::string& name = gameObject()->name();
    if (TouchControls::GetButton(name, ActionEvent::Down)) {
        button->SetIsOn(true);
        Announce(*button);
    } else if (TouchControls::GetButton(name, ActionEvent::Up)) {
        button->SetIsOn(false);
        Announce(*button);
    }
    if (Slider* slider = CooldownSlider.get()) {
        const Mortar* mortar = button->Mortar.get();
        // Compares first, so SetActive is called only when the button gains or loses its mortar.
        if (slider->gameObject()->activeSelf() != (mortar != nullptr)) slider->gameObject()->SetActive(mortar != nullptr);
        if (mortar) slider->SetValueWithoutNotify(mortar->CooldownProgress());
    }
}
