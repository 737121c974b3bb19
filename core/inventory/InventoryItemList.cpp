/*
 * Keeps one non-mod entry per kind through AddUnique, which leans on IndexOf's linear search;
 * entries only go to the end, so earlier positions hold.
 */
#include "core/inventory/InventoryItemList.h"

#include <algorithm>

bool InventoryItemList::AddUnique(ItemInfo entry) {
    if (IndexOf(entry.ItemType) >= 0) return false;
    items_.push_back(std::move(entry));
    return true;
}

int InventoryItemList::IndexOf(ItemType type) const {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const ItemInfo& e) { return !e.IsMod && e.ItemType == type; });
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}
