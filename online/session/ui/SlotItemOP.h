#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class OnlinePlaySelectSavePopup;
class Text;

// One save of the create popup's save list; a tap chooses it.
class SlotItemOP final : public Behaviour {
public:
    std::string SaveName, SavePath;
    Ref<Text> SaveNameText, SizeText, DateText;
    Ref<OnlinePlaySelectSavePopup> SelectSavePopup;

    void OnClick();
    void Awake() override;
};
