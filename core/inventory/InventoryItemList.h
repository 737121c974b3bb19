#pragma once

#include <cstddef>
#include <vector>

#include "app/services/ItemInfo.h"

// The inventory in its fixed order. Quick-access slots and level saves store positions in this list,
// so the same build of the list must give the same positions.
class InventoryItemList {
public:
    // Appends unless a non-mod entry of the same kind is listed (mod entries never count as
    // duplicates). True when appended.
    bool AddUnique(ItemInfo entry);
    void Add(ItemInfo entry) { items_.push_back(std::move(entry)); }

    size_t size() const { return items_.size(); }
    const ItemInfo& operator[](size_t i) const { return items_[i]; }
    // The first non-mod entry of a kind, for a tool mod that changes its texts; null when none.
    ItemInfo* Find(ItemType type) {
        const int i = IndexOf(type);
        return i < 0 ? nullptr : &items_[size_t(i)];
    }
    // Position of the first non-mod entry of a kind; -1 when none.
    int IndexOf(ItemType type) const;
    const std::vector<ItemInfo>& Items() const { return items_; }

private:
    std::vector<ItemInfo> items_;
};
