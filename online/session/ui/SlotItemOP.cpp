/*
 * Lets a tap mark one save row as chosen and pass its name and path to the popup.
 */
#include "online/session/ui/SlotItemOP.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "online/session/ui/OnlinePlaySelectSavePopup.h"

void SlotItemOP::Awake() {
    if (auto* button = GetComponent<Button>()) {
        button->onClick.AddListener(this, [this] { OnClick(); });
    }
    SetSelected(false);
}

void SlotItemOP::SetSelected(bool selected) {
    if (Image* back = Background.get()) back->SetColor(selected ? SelectedColor : DefaultColor);
}

void SlotItemOP::OnClick() {
    // Each sibling is compared with this row, so the former choice is unmarked in the same pass;
    // children without the component are skipped.
    if (Transform* parent = transform()->parent())
        for (int i = 0; i < parent->childCount(); ++i)
            if (auto* row = parent->GetChild(i)->gameObject()->GetComponent<SlotItemOP>()) row->SetSelected(row == this);
    if (OnlinePlaySelectSavePopup* popup = SelectSavePopup.get()) popup->SelectSave(SaveName, SavePath);
}
