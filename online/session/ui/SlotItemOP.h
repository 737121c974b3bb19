#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class OnlinePlaySelectSavePopup;
class Image;
class Text;

// One save of the create popup's save list; a tap chooses it and marks it as the chosen row.
class SlotItemOP final : public Behaviour {
public:
    std::string SaveName, SavePath;
    Ref<Text> SaveNameText, SizeText, DateText;
    Ref<OnlinePlaySelectSavePopup> SelectSavePopup;
    Ref<Image> Background;
    Color DefaultColor{1, 0, 0, 1};
    Color SelectedColor{0, 0, 1, 1};

    void OnClick();
    void Awake() override;
    void SetSelected(bool selected);
};
