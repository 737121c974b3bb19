#include "online/session/ui/SlotItemOP.h"

#include "engine/ui/Button.h"
#include "online/session/ui/OnlinePlaySelectSavePopup.h"

void SlotItemOP::Awake() {
    if (auto* button = GetComponent<Button>()) {
        button->onClick.AddListener(this, [this] { OnClick(); });
    }
}

void SlotItemOP::OnClick() {
    if (OnlinePlaySelectSavePopup* popup = SelectSavePopup.get()) popup->SelectSave(SaveName, SavePath);
}
