/*
 * Gives the item layers their slots by name and looks them up on demand. Register first hands out
 * the free preferred slots, then places the names still without one through FirstFreeLayer, and
 * last switches off every pairing of NoCollision. Of runs Register itself when a name is not
 * found, so callers of Of need no set-up call.
 */
#include "core/templates/ItemLayers.h"

#include <string>

#include "engine/physics/Physics.h"
#include "engine/platform/Debug.h"
#include "engine/scene/LayerMask.h"

namespace {

bool IsPreferredSlot(int layer) {
    for (const ItemLayers::Slot& slot : ItemLayers::kSlots)
        if (slot.preferred == layer) return true;
    return false;
}

// A displaced layer avoids the other item layers' slots, so one taken slot moves only its own layer.
int FirstFreeLayer() {
    // Pass 0 skips the preferred slots; pass 1 takes even those, once nothing else from 8 up is
    // unnamed.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 8; i < LayerMask::kLayerCount; ++i) {
            if (LayerMask::LayerToName(i).empty() && (pass == 1 || !IsPreferredSlot(i))) return i;
        }
    }
    return -1;
}

}  // namespace

void ItemLayers::Register() {
    for (const Slot& slot : kSlots) {
        if (LayerMask::NameToLayer(slot.name) < 0 && LayerMask::LayerToName(slot.preferred).empty())
            LayerMask::SetLayerName(slot.preferred, std::string(slot.name));
    }
    for (const Slot& slot : kSlots) {
        if (LayerMask::NameToLayer(slot.name) >= 0) continue;
        const int layer = FirstFreeLayer();
        if (layer < 0) {
            Debug::LogError("ItemLayers: no free layer for \"" + std::string(slot.name) + "\"");
            continue;
        }
        LayerMask::SetLayerName(layer, std::string(slot.name));
    }
    const int none = LayerMask::NameToLayer(NoCollision);
    if (none >= 0) {
        for (int other = 0; other < LayerMask::kLayerCount; ++other) {
            if (!Physics::GetIgnoreLayerCollision(none, other)) Physics::IgnoreLayerCollision(none, other, true);
        }
    }
}

int ItemLayers::Of(std::string_view name) {
    int layer = LayerMask::NameToLayer(name);
    if (layer < 0) {
        Register();
        layer = LayerMask::NameToLayer(name);
    }
    // An unknown name, or one that found no slot, ends as layer 0.
    return layer < 0 ? 0 : layer;
}
