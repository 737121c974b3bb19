#pragma once
#include <cstdint>
#include <cstring>
#include <memory>

namespace detail {

/// Room that `WriteGeneralFloat` needs at `out`: it stores this many bytes, of which the text is the first
/// (at most 13: "-1.234568E+08").
inline constexpr int kGeneralFloatChars = 16;

/// Writes the same text as `FloatText::AppendGeneral(out, v)` (7 significant digits, exact value rounded
/// half away from zero, invariant form) into `out` and returns the end. Most values take a short double
/// computation; only those within a hair of a rounding tie go through the exact decimal expansion.
char* WriteGeneralFloat(char* out, float v);

/// `WriteGeneralFloat` with a small direct-mapped memory of recent values: models built on a grid repeat the
/// same coordinates many times, and a copied text is much cheaper than a formatted one.
class FloatTextCache {
public:
    FloatTextCache() : entries_(std::make_unique<Entry[]>(kEntries)) {}

    char* Write(char* out, float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Entry& e = entries_[(bits * 0x9E3779B1u) >> (32 - kBits)];
        if (e.length == 0 || e.bits != bits) {
            char* end = WriteGeneralFloat(e.text, v);
            e.bits = bits;
            e.length = static_cast<std::uint8_t>(end - e.text);
        }
        std::memcpy(out, e.text, kGeneralFloatChars);
        return out + e.length;
    }

private:
    static constexpr int kBits = 12;
    static constexpr std::size_t kEntries = std::size_t{1} << kBits;
    struct Entry {
        std::uint32_t bits = 0;
        std::uint8_t length = 0;  // 0: empty
        char text[kGeneralFloatChars] = {};
    };
    std::unique_ptr<Entry[]> entries_;
};

}  // namespace detail
