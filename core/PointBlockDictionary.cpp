/*
 * Stores the grid as an insertion-ordered vector plus a hash index from cell to vector position.
 * The index decides which cells exist; a removed cell's vector slot is blanked and counted as a
 * hole until Compact rebuilds the vector and renumbers the index.
 */
#include "core/PointBlockDictionary.h"

#include "core/Block.h"

bool PointBlockDictionary::Add(const Point& cell, Block* block) {
    const auto [it, inserted] = index_.try_emplace(cell, static_cast<uint32_t>(entries_.size()));
    if (!inserted) return false;
    entries_.emplace_back(cell, Ref<Block>(block));
    return true;
}

bool PointBlockDictionary::Remove(const Point& cell) {
    const auto it = index_.find(cell);
    if (it == index_.end()) return false;
    // The index stores positions, so later entries must not shift: the slot is blanked rather than
    // erased.
    entries_[it->second].second = Ref<Block>();
    index_.erase(it);
    ++holes_;
    // With 33 holes, 65 entries are compacted (66 > 65) and 66 are not. Compaction replaces the
    // vector, so Remove must not be called from inside ForEach.
    if (holes_ > 32 && holes_ * 2 > entries_.size()) Compact();
    return true;
}

Block* PointBlockDictionary::Get(const Point& cell) const {
    const auto it = index_.find(cell);
    return it == index_.end() ? nullptr : entries_[it->second].second.get();
}

void PointBlockDictionary::Clear() {
    entries_.clear();
    index_.clear();
    holes_ = 0;
}

void PointBlockDictionary::Reserve(size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
}

std::vector<Point> PointBlockDictionary::Keys() const {
    std::vector<Point> keys;
    keys.reserve(index_.size());
    ForEach([&](const Point& p, Block*) { keys.push_back(p); });
    return keys;
}

void PointBlockDictionary::Compact() {
    std::vector<Entry> kept;
    kept.reserve(index_.size());
    for (Entry& e : entries_) {
        if (!index_.contains(e.first)) continue;
        // A cell removed and added again has its old hole and its new entry under one key; only
        // the position named by the index is the live one.
        if (index_[e.first] != static_cast<uint32_t>(&e - entries_.data())) continue;
        index_[e.first] = static_cast<uint32_t>(kept.size());
        kept.push_back(std::move(e));
    }
    entries_ = std::move(kept);
    holes_ = 0;
}

size_t PointBlockDictionary::MemoryBytes() const {
    // Entries vector plus one node and one bucket pointer per index entry.
    const size_t node = sizeof(void*) + sizeof(std::pair<const Point, uint32_t>) + sizeof(size_t);
    return entries_.capacity() * sizeof(Entry) + index_.size() * node + index_.bucket_count() * sizeof(void*);
}
