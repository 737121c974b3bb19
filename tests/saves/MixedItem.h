#pragma once

#include <cstdio>

#include "core/records/ConnectionSave.h"
#include "core/records/LogicSave.h"
#include "core/records/MultiblockSave.h"
#include "core/records/SwitchSave.h"

// Item `i` of the mix the save tests and benchmarks fill levels with: wood, painted cubes, switches
// with their links, gates and grounded metal, one after another on a 40 x 40 grid of cells.
inline MultiblockSave MixedItem(int i) {
    MultiblockSave mb;
    char guid[40];
    std::snprintf(guid, sizeof guid, "%08x-7425-40de-944b-%012x", i * 2654435761u, i);
    mb.GUID = guid;
    mb.Position = {(i % 40) * 0.5f + 0.25f, (i / 1600) * 0.5f + 0.25f, ((i / 40) % 40) * 0.5f + 0.25f};
    mb.Rotation = {0, (i % 4) * 0.3826834f, 0, 0.9238795f};
    switch (i % 5) {
        case 0: mb.ItemType = ItemType::WoodBlock; break;
        case 1: mb.ItemType = ItemType::Cube; mb.Colors = {Color(0.8f, 0.1f, 0.1f, 1)}; break;
        case 2:
            mb.ItemType = ItemType::Switch;
            mb.Switch = SwitchSave{i % 2 == 0, i % 7};
            mb.Connection = ConnectionSave{ItemType::Switch, mb.GUID, {*mb.GUID}, 0};
            break;
        case 3: mb.ItemType = ItemType::LogicAnd; mb.Logic = LogicSave{true}; break;
        default: mb.ItemType = ItemType::MetalBlock; mb.IsGrounded = true; break;
    }
    return mb;
}
