/*
 * Keeps the fifteen bar slots, with -1 as the only empty mark. SetSlot and ClearSlot tell
 * listeners after the array has changed, while Assign replaces everything without raising either
 * callback.
 */
#include "core/inventory/QuickAccessSlots.h"

std::array<int32_t, QuickAccessSlots::kSlotCount> QuickAccessSlots::DefaultSlots() {
    return {33, 0, 1, 2, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
}

int QuickAccessSlots::FindFreeSlot(int start) const {
    if (start < 0) return -1;
    // With the default slots, a start of 0 gives 5; a start of 15 or more skips the loop.
    for (int i = start; i < kSlotCount; ++i)
        if (Slots[static_cast<size_t>(i)] == -1) return i;
    return -1;
}

void QuickAccessSlots::SetSlot(int32_t entry, int start) {
    const int slot = FindFreeSlot(start);
    if (slot < 0) return;
    Slots[static_cast<size_t>(slot)] = entry;
    if (ItemAdded) ItemAdded(slot, entry);
}

void QuickAccessSlots::ClearSlot(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    Slots[static_cast<size_t>(slot)] = -1;
    if (ItemRemoved) ItemRemoved(slot);
}

void QuickAccessSlots::Assign(std::span<const int32_t> slots) {
    for (size_t i = 0; i < Slots.size(); ++i) {
        const int32_t v = i < slots.size() ? slots[i] : -1;
        // A list {4, -7} becomes 4 followed by fourteen empty slots.
        Slots[i] = v < -1 ? -1 : v;
    }
}
