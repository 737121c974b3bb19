#pragma once

#include "app/inventory/QuickAccessBar.h"

// The quick-access bar inside the inventory popup: shows the slots, puts nothing in hand; a click on
// one of its buttons empties that slot (bound by the popup).
class QuickAccessInventoryPanel final : public QuickAccessBar {
public:
    // Row 0, redrawn.
    void Init();
    void OnRowSwitcherClick();

    void OnItemAdded(int slot, int32_t entry) override;
};
