#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace detail {

// A component's place in one RenderRegistry list. Copies (Instantiate) start unregistered: the
// copy registers itself when it becomes live.
class RegistrySlot {
public:
    RegistrySlot() = default;
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }
    bool registered() const { return index_ >= 0; }

private:
    template <class T>
    friend class LiveList;
    int32_t index_ = -1;
};

// Live components of one kind: O(1) add and remove (the last entry fills the gap), so the order
// is that of registration until something leaves.
template <class T>
class LiveList {
public:
    void Add(T* item, RegistrySlot& slot) {
        if (slot.index_ >= 0) return;
        slot.index_ = int32_t(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
    }
    void Remove(RegistrySlot& slot) {
        const int32_t i = slot.index_;
        if (i < 0 || size_t(i) >= items_.size()) return;
        const size_t last = items_.size() - 1;
        items_[size_t(i)] = items_[last];
        slots_[size_t(i)] = slots_[last];
        slots_[size_t(i)]->index_ = i;
        items_.pop_back();
        slots_.pop_back();
        slot.index_ = -1;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
    std::vector<RegistrySlot*> slots_;
};

}  // namespace detail
