#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

void Toggle::Awake() {
    // A copy made by Instantiate shares its original's group; it joins it here.
    if (auto* g = group_.get()) g->RegisterToggle(this);
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = group_.get()) old->UnregisterToggle(this);
    group_ = group;
    if (group == nullptr) return;
    group->RegisterToggle(this);
    // Joining a group that already has one on turns this one off.
    if (isOn_ && isActiveAndEnabled()) {
        for (Toggle* other : group->ActiveToggles())
            if (other != this) {
                Set(false, true);
                break;
            }
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.get();
    const bool grouped = g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (grouped && !on && isOn_ && !g->allowSwitchOff()) {
        // The group needs one toggle on; this stays on when it is the only one.
        bool another = false;
        for (Toggle* t : g->ActiveToggles()) another |= t != this;
        if (!another) return;
    }
    if (isOn_ == on) return;
    isOn_ = on;
    if (grouped && on) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}
