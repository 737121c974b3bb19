#include "online/session/ui/SlotItemOP.h"

#include "engine/ui/Button.h"
#include "online/session/ui/OnlinePlaySelectSavePopup.h"

void SlotItemOP::Awake() {
    if (auto* button = GetComponent<Button>()) {
        Ref<SlotItemOP> self(this);
        button->onClick.AddListener(this, [self] {
            if (SlotItemOP* item = self.get()) item->OnClick();
        });
    }
}

void SlotItemOP::OnClick() {
    if (OnlinePlaySelectSavePopup* popup = SelectSavePopup.get()) popup->SelectSave(SaveName, SavePath);
}
