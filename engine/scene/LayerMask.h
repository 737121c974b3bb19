#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// A set of the 32 layers as bits. Layer names are settings of the game (layer 0 is "Default").
struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value >> layer) & 1; }

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Bits of the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names layer 0..31 ("" unnames it); out of range is refused with an error.
    static void SetLayerName(int layer, std::string name);
};
