/*
 * Keeps the list of joined toggles and switches the others off when one comes on. It writes isOn_
 * directly, since Toggle::Set would refuse to turn off the last one while allowSwitchOff is false.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (toggle == nullptr) return;
    for (const Ref<Toggle>& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

std::vector<Toggle*> ToggleGroup::LiveToggles() const {
    std::vector<Toggle*> out;
    // The toggle has to name this group as its own too; being in the list is not enough.
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* p = t.get(); p != nullptr && p->group() == this && p->isActiveAndEnabled()) out.push_back(p);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : LiveToggles())
        if (t->isOn()) on.push_back(t);
    return on;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : LiveToggles()) {
        if (t == toggle || !t->isOn()) continue;
        // Cleared before the callback, so a listener already reads the new state.
        t->isOn_ = false;
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    for (Toggle* t : LiveToggles()) {
        if (!t->isOn()) continue;
        t->isOn_ = false;
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}
