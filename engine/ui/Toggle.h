#pragma once
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

class Graphic;
class ToggleGroup;

// An on/off switch. onValueChanged runs whenever isOn changes, from a click or from code
// (SetIsOnWithoutNotify does not notify). In a group, turning one on turns the others off, and
// unless the group allows it, the last one on cannot be turned off.
class Toggle final : public Selectable {
public:
    UiEvent<bool> onValueChanged;
    // The check mark: drawn only while the toggle is on (may be empty).
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    void Awake() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};
