/*
 * Adds usage events to the shared bar: one for each click on the row switcher and one, naming the
 * item type, when a slot receives a position that the list holds.
 */
#include "app/inventory/QuickAccessInventoryPanel.h"

#include <string>

#include "app/services/AnalyticsService.h"
#include "app/services/ItemInfo.h"

void QuickAccessInventoryPanel::Init() { ResetRow(); }

void QuickAccessInventoryPanel::OnRowSwitcherClick() {
    NextRow();
    AnalyticsService::LogEvent("qa row switcher click");
}

void QuickAccessInventoryPanel::OnItemAdded(int slot, int32_t entry) {
    QuickAccessBar::OnItemAdded(slot, entry);
    if (const ItemInfo* item = EntryAt(entry))
        AnalyticsService::LogEvent("item 2 quick - " + std::string(ItemTypeName(item->ItemType)));
}
