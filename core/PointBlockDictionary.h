#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Point.h"
#include "engine/scene/Ref.h"

class Block;

// A Root's grid: cell -> Block, iterated in the order cells were added. Keys are unique; adding a key
// that is present is refused. Removal leaves a hole that later compaction closes, so iteration order
// stays the order of addition.
class PointBlockDictionary {
public:
    using Entry = std::pair<Point, Ref<Block>>;

    // False (nothing changed) when the cell is taken.
    bool Add(const Point& cell, Block* block);
    bool Remove(const Point& cell);
    bool contains(const Point& cell) const { return index_.contains(cell); }
    Block* Get(const Point& cell) const;
    size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }
    void Clear();
    void Reserve(size_t n);

    // Calls fn(cell, block) for every live cell in order.
    template <class F>
    void ForEach(F&& fn) const {
        for (const Entry& e : entries_)
            if (live(e)) fn(e.first, e.second.get());
    }
    std::vector<Point> Keys() const;

    // Bytes held by the grid's containers (benchmarks).
    size_t MemoryBytes() const;

private:
    static bool live(const Entry& e) { return e.second.slot() != 0 || e.second.generation() != 0; }
    void Compact();

    std::vector<Entry> entries_;
    std::unordered_map<Point, uint32_t> index_;  // cell -> position in entries_
    size_t holes_ = 0;
};
