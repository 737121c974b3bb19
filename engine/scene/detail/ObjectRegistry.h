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

inline Object* ResolveObject(std::uint32_t slot, std::uint32_t generation) {
    const std::vector<ObjectSlot>& slots = ObjectSlots();
    if (slot == 0 || slot >= slots.size()) return nullptr;
    const ObjectSlot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

// Returns a slot for obj and writes its generation.
std::uint32_t AcquireSlot(Object* obj, std::uint32_t& generation);
void ReleaseSlot(std::uint32_t slot);

}  // namespace detail
