#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Dropdown;
class InputField;
class OnlinePlayFront;

// The widgets of the online front: keeps the field and dropdown in step with OnlinePlayFront.
// Goes on the front's object after OnlinePlayFront, so the front fills its fields first.
class OnlinePlayFrontPanel final : public Behaviour {
public:
    Ref<OnlinePlayFront> Front;
    Ref<InputField> NicknameField;
    Ref<Dropdown> RegionDropdown;

    void OnEnable() override;
    void OnNextClicked();
    void OnBackClicked();

private:
    void ShowFront();
    bool syncing_ = false;
};
