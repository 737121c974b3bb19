#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/services/ItemType.h"
#include "core/inventory/InventoryItemList.h"

// One base inventory row: kind, icon resource, title key (the description key adds ".Desc") and the
// artist credited (0 = none).
struct InventoryRow {
    ItemType Type;
    std::string_view Icon;
    std::string_view TitleKey;
    int Artist;
};

// The inventory's base entries (positions 0..62), the further entries appended after the mod
// entries, and the entry made from a row.
class InventoryDefaults {
public:
    static constexpr int kBaseCount = 63;

    static std::span<const InventoryRow> BaseRows();
    // Struts, cannon, lights ... shield: appended after the mod entries, in this order.
    static std::span<const InventoryRow> LateRows();
    // The artists' pages (settings of the build; empty until configured).
    static std::string Artist1Page;
    static std::string Artist2Page;

    static ItemInfo MakeEntry(const InventoryRow& row);
    // Steps 1 (base rows) of the inventory build, or the late rows of step 5, appended with AddUnique.
    static void AddBase(InventoryItemList& list);
    static void AddLate(InventoryItemList& list);
};
