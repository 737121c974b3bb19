#pragma once

#include <array>
#include <cstdint>

#include "app/services/ItemType.h"

namespace detail {

// Which colours an item record carries (k = entry k of the item's PaintableRenderers; "_SecondaryColor"
// unless told).
enum class SavedColors : uint8_t {
    None,
    Renderer0Primary,   // renderer 0, "_Color" (glass)
    EachRenderer,       // one per paintable renderer
    Renderer0,          // renderer 0
    SciFiCab,           // renderer 0 secondary, then renderer 1 "_Color"
    SevenRenderers,     // renderers 0..6 (strobe lights)
};

enum class SavedConnections : uint8_t { None, Single, Several };

struct ItemSaveRule {
    bool saved = false;  // false: the item (and its decorations) is left out of the save
    SavedColors colors = SavedColors::None;
    SavedConnections connections = SavedConnections::None;
};

// One row per ItemType number; kinds above the table are not saved.
const std::array<ItemSaveRule, kItemTypeCount>& ItemSaveRules();
ItemSaveRule ItemSaveRuleOf(ItemType type);

}  // namespace detail
