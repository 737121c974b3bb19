#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

/// A growable last-in-first-out stack, the work list of the octree fill and of the schematic walk. The array
/// grows to exactly what the first push needs, then by at least doubling, so n pushes cost amortised O(1).
/// `Clear` keeps the array (and the stale items in it).
template <class T>
class ExportStack {
public:
    ExportStack() = default;

    void Push(T item) {
        Grow(1);
        items_[static_cast<std::size_t>(count_)] = std::move(item);
        ++count_;
    }

    /// A sized range (a collection or an array) grows once, then stores in order.
    template <std::ranges::sized_range R>
    void PushRange(R&& items) {
        Grow(static_cast<std::int64_t>(std::ranges::size(items)));
        for (auto&& item : items) items_[static_cast<std::size_t>(count_++)] = item;
    }

    /// A sequence of unknown length: pushes each item.
    template <std::ranges::input_range R>
        requires(!std::ranges::sized_range<R>)
    void PushRange(R&& items) {
        for (auto&& item : items) Push(item);
    }

    /// With a capacity hint: grows for the hint, then pushes each item.
    template <std::ranges::input_range R>
    void PushRange(R&& items, std::int64_t capacityHint) {
        Grow(capacityHint);
        for (auto&& item : items) Push(item);
    }

    T Pop() {
        if (count_ == 0) throw std::out_of_range("popping from an empty stack");
        --count_;
        return std::move(items_[static_cast<std::size_t>(count_)]);
    }

    const T& Peek() const {
        if (count_ == 0) throw std::out_of_range("NorvixExport: peeking on an empty stack");
        return items_[static_cast<std::size_t>(count_ - 1)];
    }

    std::int64_t Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    void Clear() { count_ = 0; }
    /// Length of the backing array.
    std::int64_t Capacity() const { return static_cast<std::int64_t>(items_.size()); }

private:
    void Grow(std::int64_t k) {
        if (k <= 0) return;
        if (items_.empty()) {
            items_.resize(static_cast<std::size_t>(k));
            return;
        }
        if (Capacity() >= count_ + k) return;
        std::vector<T> bigger(static_cast<std::size_t>(std::max(count_ + k, 2 * count_)));
        std::move(items_.begin(), items_.begin() + count_, bigger.begin());
        items_ = std::move(bigger);
    }

    std::vector<T> items_;
    std::int64_t count_ = 0;
};
