#pragma once
#include <cstdint>
#include <vector>

class Object;

namespace detail {

// Slot table behind Ref<T>. A destroyed object's slot bumps its generation, so old handles miss.
// Slot 0 is never used (the null handle). Main thread only.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Never destroyed, so objects torn down during static destruction still find their slots.
inline std::vector<ObjectSlot>& ObjectSlots() {
    static auto* slots = new std::vector<ObjectSlot>();
    return *slots;
}

// The table's start and length as plain words, kept by AcquireSlot: a handle resolves without the
// function-local static's guard or the vector's own bookkeeping. Constant-initialised, so objects made
// during static initialisation see an empty table, never an unset one.
inline const ObjectSlot* gSlotTable = nullptr;
inline std::uint32_t gSlotCount = 0;

inline Object* ResolveObject(std::uint32_t slot, std::uint32_t generation) {
    // Slot 0 holds no object, so the null handle needs no test of its own.
    if (slot >= gSlotCount) return nullptr;
    const ObjectSlot& s = gSlotTable[slot];
    return s.generation == generation ? s.object : nullptr;
}

// Returns a slot for obj and writes its generation.
std::uint32_t AcquireSlot(Object* obj, std::uint32_t& generation);
void ReleaseSlot(std::uint32_t slot);

}  // namespace detail
