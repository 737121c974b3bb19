#pragma once

#include <string_view>
#include <vector>

#include "app/services/ItemType.h"
#include "core/BlockSide.h"
#include "core/Point.h"
#include "core/templates/MarkerSpec.h"
#include "core/templates/PartSpec.h"
#include "core/templates/PointSpec.h"

// The data form of an item template: what ItemTemplateBuilder turns into a hidden prototype tree.
// Lengths are in a Root's local units (one cell is 0.5); positions are relative to the item's
// origin, which is the centre of its first cell. The item's up (+Y) points away from the face it
// is placed on and its forward (+Z) along the snapped view direction.

// One template. `cells` are offsets from the origin cell, in grid steps; the first is (0, 0, 0).
struct ItemTemplateSpec {
    ItemType type = ItemType::WoodBlock;
    std::string_view templateName{};  // relative to "Prefabs/Items/"
    std::vector<Point> cells{Point(0, 0, 0)};
    std::vector<BlockSide> blockedSides{};  // faces (own frame) nothing attaches to, on every cell
    std::string_view layer = "Default";   // of the root object and so of its colliders
    std::vector<PartSpec> parts{};
    std::vector<PointSpec> points{};
    std::vector<MarkerSpec> markers{};
    bool decoration = false;  // a decoration: no cells, a Decoration instead of a MultiBlock
};
