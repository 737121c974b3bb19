/*
 * Translates between layer names, layer indices and bit masks through one table of 32 names shared
 * by the whole program. The table is created on first use with only layer 0 named, and an empty
 * string marks a layer without a name.
 */
#include "engine/scene/LayerMask.h"

#include <array>

#include "engine/platform/Debug.h"
#include "engine/scene/detail/Internal.h"

namespace {
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

namespace detail {
void ResetLayerNames() {
    for (auto& n : Names()) n.clear();
    Names()[0] = "Default";
}
}  // namespace detail

int LayerMask::NameToLayer(std::string_view name) {
    // Without this test an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        // Names are not forced to be unique; the lowest layer with the name wins.
        if (Names()[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        // Names on layers 0 and 3 give 1 | 8 = 9. An unknown name comes back as -1, which must not
        // reach the shift.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}
