#pragma once

#include <cstdint>
#include <string_view>

// The six faces of a cell; records, joints and events carry the number.
enum class BlockSide : int32_t {
    Up = 0,
    Bottom = 1,
    Left = 2,
    Right = 3,
    Back = 4,
    Forward = 5,
};

inline constexpr bool IsValidBlockSide(int64_t v) { return v >= 0 && v <= 5; }

inline constexpr std::string_view BlockSideName(BlockSide side) {
    switch (side) {
        case BlockSide::Up: return "Up";
        case BlockSide::Bottom: return "Bottom";
        case BlockSide::Left: return "Left";
        case BlockSide::Right: return "Right";
        case BlockSide::Back: return "Back";
        case BlockSide::Forward: return "Forward";
    }
    return {};
}
