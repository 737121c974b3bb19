#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Image;
class Sprite;
class Switcher;

// The panel button of a wired switch: a click flips it and announces the new state.
class SwitcherCarUIButton final : public Behaviour {
public:
    Ref<::Switcher> Switcher;
    Ref<Image> Status;
    Ref<Image> Mask;
    Ref<Image> SwitcherIcon;
    std::shared_ptr<Sprite> SwitcherOff, SwitcherOn, SwitcherOffMask, SwitcherOnMask;

    void OnButtonClicked();
    void RefreshStatus();
};
