/*
 * A click flips the device, redraws the button and then announces the state as "SwitchValueSet",
 * with the guid of the enclosing block if there is one. The button stores no state of its own:
 * both the picture and the event are read back from the device after the change.
 */
#include "player/driving/SwitcherCarUIButton.h"

#include "blocks/switches/Switcher.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/events/ValueSetEventArgs.h"
#include "engine/ui/Image.h"

void SwitcherCarUIButton::OnButtonClicked() {
    ::Switcher* device = Switcher.get();
    if (!device) return;  // deleted while seated
    device->SetIsOn(!device->IsOn());
    RefreshStatus();
    ValueSetEventArgs args;
    args.IsOn = device->IsOn();
    if (const auto* item = device->GetComponentInParent<MultiBlock>(true)) args.MultiblockGuid = item->GUID;
    EventBus::DispatchEvent("SwitchValueSet", args);
}

// Draws a deleted device as off. Each of the three images is optional and is skipped when missing.
void SwitcherCarUIButton::RefreshStatus() {
    const ::Switcher* device = Switcher.get();
    const bool on = device && device->IsOn();
    if (Image* status = Status.get()) status->SetColor(on ? Color::green : Color::red);
    if (Image* icon = SwitcherIcon.get()) icon->SetSprite(on ? SwitcherOn : SwitcherOff);
    if (Image* mask = Mask.get()) mask->SetSprite(on ? SwitcherOnMask : SwitcherOffMask);
}
