#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Toggle;

// Makes its toggles exclusive: at most one on (exactly one unless allowSwitchOff).
class ToggleGroup final : public Behaviour {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

    bool AnyTogglesOn() const;
    // The live toggles of the group that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off (notifying them when sendCallback), even without allowSwitchOff.
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the others off because `toggle` came on.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);

private:
    std::vector<Toggle*> LiveToggles() const;
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};
