#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class InventoryItemList;
class QuickAccessSlots;
class Text;
struct ItemInfo;

// What the two quick-access bars share: five buttons showing one row of the fifteen slots, the row
// switcher and the slot notifications. Both bars show the same slots; each keeps its own row.
class QuickAccessBar : public Behaviour {
public:
    static constexpr int kButtonCount = 5;

    std::shared_ptr<InventoryItemList> Inventory;
    std::shared_ptr<QuickAccessSlots> QuickAccess;
    std::array<Ref<GameObject>, kButtonCount> Buttons;
    Color EmptyColor = Color(1, 1, 1, 0);
    Color ItemColor = Color::white;
    int CurrentRow = 0;
    int MaxRows = 3;
    Ref<Text> RowSwitcherText;

    // Slot notifications of the quick-access slots.
    virtual void OnItemAdded(int slot, int32_t entry);
    virtual void OnItemRemoved(int slot);

    // Redraws the five buttons from the current row's slots.
    virtual void Redraw();

protected:
    QuickAccessBar() = default;
    QuickAccessBar(const QuickAccessBar&) = default;

    // Row 0, redrawn, with its row text.
    void ResetRow();
    // The next row (wrapping after the last), redrawn, with its row text.
    void NextRow();
    // Rows in use: MaxRows kept within what the fifteen slots hold.
    int RowCount() const;
    bool InCurrentRow(int slot) const { return slot / kButtonCount == CurrentRow; }
    // The entry at an inventory position; null for -1 or a position the list does not hold.
    const ItemInfo* EntryAt(int32_t position) const;
    // The entry in a slot; null for an empty slot or one outside 0..14.
    const ItemInfo* EntryInSlot(int slot) const;
    void DrawButton(int button);
};
