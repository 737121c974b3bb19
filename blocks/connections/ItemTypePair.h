#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "app/services/ItemType.h"

// An ordered pair of item kinds: the key of the connection rules.
struct ItemTypePair {
    ItemType First = ItemType::WoodBlock;
    ItemType Second = ItemType::WoodBlock;

    // First * 9176 - 942579136 + Second in wrapping 32-bit arithmetic: every peer agrees on it, and
    // over the range of kinds it is distinct for distinct pairs.
    constexpr int32_t GetHashCode() const {
        const uint32_t h = static_cast<uint32_t>(ToInt(First)) * 9176u - 942579136u + static_cast<uint32_t>(ToInt(Second));
        return static_cast<int32_t>(h);
    }
    constexpr bool operator==(const ItemTypePair& o) const { return GetHashCode() == o.GetHashCode(); }

    // "Engine:Bearing"
    std::string ToString() const;
};

template <>
struct std::hash<ItemTypePair> {
    size_t operator()(const ItemTypePair& p) const noexcept { return static_cast<uint32_t>(p.GetHashCode()); }
};
