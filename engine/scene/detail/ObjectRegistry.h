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

inline std::vector<ObjectSlot> gObjectSlots;

inline Object* ResolveObject(std::uint32_t slot, std::uint32_t generation) {
    if (slot == 0 || slot >= gObjectSlots.size()) return nullptr;
    const ObjectSlot& s = gObjectSlots[slot];
    return s.generation == generation ? s.object : nullptr;
}

// Returns a slot for obj and writes its generation.
std::uint32_t AcquireSlot(Object* obj, std::uint32_t& generation);
void ReleaseSlot(std::uint32_t slot);

}  // namespace detail
