/*
 * Gives the three player layers their slots in the engine's layer table; Of registers first, so
 * callers need no earlier Register call.
 */
#include "player/PlayerLayers.h"

#include <string>

#include "engine/platform/Debug.h"
#include "engine/scene/LayerMask.h"

namespace {

struct Slot {
    std::string_view name;
    int preferred;
};
constexpr std::array<Slot, 3> kSlots{{
    {PlayerLayers::Player, 13}, {PlayerLayers::CharacterPreview, 14}, {PlayerLayers::CameraDragLayer, 15},
}};

}  // namespace

void PlayerLayers::Register() {
    for (const Slot& slot : kSlots) {
        if (LayerMask::NameToLayer(slot.name) >= 0) continue;
        int layer = LayerMask::LayerToName(slot.preferred).empty() ? slot.preferred : -1;
        // Runs only if the preferred slot is taken: with 13 already named, "Player" gets the first
        // unnamed slot from 8 up.
        for (int i = 8; layer < 0 && i < LayerMask::kLayerCount; ++i)
            if (LayerMask::LayerToName(i).empty()) layer = i;
        if (layer < 0) {
            Debug::LogError("PlayerLayers: no free layer for \"" + std::string(slot.name) + "\"");
            continue;
        }
        LayerMask::SetLayerName(layer, std::string(slot.name));
    }
}

int PlayerLayers::Of(std::string_view name) {
    Register();
    const int layer = LayerMask::NameToLayer(name);
    // An unknown name gives 0 as well, so PlayerRig tests for 0 before changing the camera's mask.
    return layer < 0 ? 0 : layer;
}
