#pragma once

#include "app/inventory/QuickAccessBar.h"

class BuildController;

// The quick-access bar of the build screen: the item of the selected slot is in the player's hand.
// Keys 1 to 5 press its buttons and 6 its row switcher, except while a text field has the keyboard.
class QuickAccessPanel final : public QuickAccessBar {
public:
    Ref<::BuildController> BuildController;
    Ref<GameObject> Selection;  // marker over the selected slot's button

    int SelectedSlot() const { return selectedSlot_; }

    // Row 0, redrawn, slot 0 in hand.
    void Init();
    // Selects slot button + CurrentRow * 5 and puts its item in hand.
    void OnButtonClicked(int button);
    // The next row; the selection keeps its column there and its item goes to the hand.
    void OnRowSwitcherClicked();

    void OnItemAdded(int slot, int32_t entry) override;
    void OnItemRemoved(int slot) override;
    // Positions the list no longer holds (fewer mods than when they were saved) empty first.
    void Redraw() override;

    void Update() override;

private:
    void Select(int slot);
    void PutInHand(int slot);

    int selectedSlot_ = 0;
};
