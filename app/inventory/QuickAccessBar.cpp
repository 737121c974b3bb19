/*
 * Shows the quick-access slots on five buttons, one row at a time. A slot holds a position in the
 * inventory list, so drawing goes from button and row to slot, then to position, then to entry,
 * and a null on the way is drawn as an empty cell. Slot notifications redraw a button only when
 * its row is visible.
 */
#include "app/inventory/QuickAccessBar.h"

#include <algorithm>
#include <string>

#include "app/inventory/ItemIcon.h"
#include "core/inventory/InventoryItemList.h"
#include "core/inventory/QuickAccessSlots.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void QuickAccessBar::OnItemAdded(int slot, int32_t /*entry*/) {
    if (InCurrentRow(slot)) DrawButton(slot % kButtonCount);
}

void QuickAccessBar::OnItemRemoved(int slot) {
    if (InCurrentRow(slot)) DrawButton(slot % kButtonCount);
}

void QuickAccessBar::Redraw() {
    for (int button = 0; button < kButtonCount; ++button) DrawButton(button);
}

void QuickAccessBar::ResetRow() {
    CurrentRow = 0;
    // Redraw is virtual, so a derived bar's own version runs here.
    Redraw();
    if (Text* text = RowSwitcherText.get()) text->SetText(std::to_string(CurrentRow + 1));
}

void QuickAccessBar::NextRow() {
    CurrentRow = (CurrentRow + 1) % RowCount();
    if (Text* text = RowSwitcherText.get()) text->SetText(std::to_string(CurrentRow + 1));
    Redraw();
}

// With fifteen slots and five buttons the upper bound is 3: a MaxRows of 0 gives 1 and 7 gives 3.
// The lower bound keeps the modulo in NextRow from dividing by zero.
int QuickAccessBar::RowCount() const { return std::clamp(MaxRows, 1, QuickAccessSlots::kSlotCount / kButtonCount); }

const ItemInfo* QuickAccessBar::EntryAt(int32_t position) const {
    if (!Inventory || position < 0 || size_t(position) >= Inventory->size()) return nullptr;
    // The address of the list's element, not a copy; callers use it within their own call and do
    // not keep it.
    return &(*Inventory)[size_t(position)];
}

const ItemInfo* QuickAccessBar::EntryInSlot(int slot) const {
    if (!QuickAccess || slot < 0 || slot >= QuickAccessSlots::kSlotCount) return nullptr;
    return EntryAt(QuickAccess->Slots[size_t(slot)]);
}

void QuickAccessBar::DrawButton(int button) {
    if (button < 0 || button >= kButtonCount) return;
    // In row 2, button 3 shows slot 2 * 5 + 3 = 13.
    if (GameObject* go = Buttons[size_t(button)].get())
        ItemIcon::Draw(*go, EntryInSlot(CurrentRow * kButtonCount + button), EmptyColor, ItemColor);
}
