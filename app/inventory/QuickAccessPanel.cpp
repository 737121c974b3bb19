/*
 * Keeps one selected slot and passes its item to the build controller. Clicks, number keys and the
 * row switcher all end in Select, which stores the slot, moves the marker and calls PutInHand. A
 * notification about the selected slot calls PutInHand directly, so the hand follows the slot's
 * content.
 */
#include "app/inventory/QuickAccessPanel.h"

#include <array>

#include "app/services/ItemInfo.h"
#include "core/build/BuildController.h"
#include "core/inventory/InventoryItemList.h"
#include "core/inventory/QuickAccessSlots.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvents.h"

void QuickAccessPanel::Init() {
    ResetRow();
    // Comes after ResetRow, because button 0 means slot 0 only while the current row is 0.
    OnButtonClicked(0);
}

void QuickAccessPanel::OnButtonClicked(int button) {
    if (button < 0 || button >= kButtonCount) return;
    Select(button + CurrentRow * kButtonCount);
}

void QuickAccessPanel::OnRowSwitcherClicked() {
    NextRow();
    // Adding five keeps the column: with three rows slot 7 goes to 12, and 12 goes to 17 % 15 = 2,
    // the same wrap NextRow has just given the row.
    Select((selectedSlot_ + kButtonCount) % (RowCount() * kButtonCount));
}

void QuickAccessPanel::OnItemAdded(int slot, int32_t entry) {
    QuickAccessBar::OnItemAdded(slot, entry);
    if (slot == selectedSlot_) PutInHand(slot);
}

void QuickAccessPanel::OnItemRemoved(int slot) {
    QuickAccessBar::OnItemRemoved(slot);
    if (slot == selectedSlot_) PutInHand(slot);
}

void QuickAccessPanel::Redraw() {
    if (QuickAccess) {
        // Without a list the count is 0 and every filled slot is emptied, in the slots both bars
        // share. The inventory must therefore be set before Init or any other redraw.
        const size_t count = Inventory ? Inventory->size() : 0;
        for (int32_t& position : QuickAccess->Slots)
            if (position >= 0 && size_t(position) >= count) position = -1;
    }
    QuickAccessBar::Redraw();
}

void QuickAccessPanel::Update() {
    // Digits typed into a sign or speech text are text, not slot choices.
    if (UiEvents::focusedField()) return;
    constexpr std::array<KeyCode, kButtonCount> kKeys{KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                                                      KeyCode::Alpha4, KeyCode::Alpha5};
    for (int button = 0; button < kButtonCount; ++button) {
        if (Input::GetKeyDown(kKeys[size_t(button)])) {
            OnButtonClicked(button);
            // At most one choice per frame: the lowest pressed digit wins, and the row switcher is
            // not looked at.
            return;
        }
    }
    if (Input::GetKeyDown(KeyCode::Alpha6)) OnRowSwitcherClicked();
}

void QuickAccessPanel::Select(int slot) {
    selectedSlot_ = slot;
    if (GameObject* marker = Selection.get()) {
        // Columns lie 100 units apart around the middle: column 0 at -200, column 2 at 0, column 4
        // at 200.
        const Vector2 at(float(slot % kButtonCount) * 100.0f - 200.0f, 50.0f);
        if (auto* rect = marker->GetComponent<RectTransform>()) rect->anchoredPosition = at;
        else marker->transform()->SetLocalPosition({at.x, at.y, 0});
    }
    PutInHand(slot);
}

void QuickAccessPanel::PutInHand(int slot) {
    ::BuildController* controller = BuildController.get();
    if (!controller) return;
    if (const ItemInfo* item = EntryInSlot(slot)) {
        // Set before Change, so the controller already holds the new item's data during the
        // switch.
        controller->ItemData = item->ItemData;
        controller->Change(item->ItemType, true);
    } else {
        controller->Change(ItemType::Nothing, true);
    }
}
