#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

// The fifteen slots of the quick-access bar; each holds an inventory position or -1 (empty).
// Level saves store the slots, so positions refer to the inventory's fixed order.
class QuickAccessSlots {
public:
    static constexpr int kSlotCount = 15;

    std::array<int32_t, kSlotCount> Slots;
    std::function<void(int slot, int32_t entry)> ItemAdded;
    std::function<void(int slot)> ItemRemoved;

    QuickAccessSlots() { Slots.fill(-1); }

    // Cube, hammer, connection tool, gravity tool, bearing, then ten empty slots.
    static std::array<int32_t, kSlotCount> DefaultSlots();

    // The first empty slot at or after `start`; -1 when none (or `start` outside 0..14).
    int FindFreeSlot(int start) const;
    // Puts the entry into FindFreeSlot(start) and raises ItemAdded; nothing when no slot is free.
    void SetSlot(int32_t entry, int start);
    // Empties the slot and raises ItemRemoved (also for an already empty slot). A slot outside 0..14
    // is ignored.
    void ClearSlot(int slot);
    // Replaces the content (a restored level's list): missing slots become empty, extra ones are
    // dropped, and values below -1 are read as empty.
    void Assign(std::span<const int32_t> slots);
};
