#pragma once

#include <functional>
#include <string>
#include <vector>

// Rigidbody and ConfigurableJoint hold Bullet objects inline: code that creates them needs the types.
#include <btBulletDynamicsCommon.h>

#include "app/services/ItemType.h"
#include "core/Point.h"
#include "engine/math/Color.h"
#include "saves/restore/LevelRestoreHooks.h"

class GameObject;
class MultiBlock;
class Root;
class Transform;

// Small item templates built in code the way the real ones are shaped (item object with its
// MultiBlock and first Block, painted renderers, connection point markers with their signal parts,
// the device), so the save and restore paths run on real components without the template table.
namespace restore_test {

// A new item of `type` under `parent` (inactive parents keep it asleep, as templates would be).
GameObject* MakeItem(ItemType type, Transform* parent);
// A bearing object: Bearing, Paintable, renderer, and its connection point child.
GameObject* MakeBearing(Transform* parent);
// Places a fresh item at `cell` of `root` and puts it into the grid.
MultiBlock* PlaceItem(Root& root, ItemType type, Point cell);
// The hooks the build scene would give, with the player moved through `player`.
LevelRestoreHooks Hooks(Transform* player, std::vector<int32_t>* quickAccess, bool* panelHidden);

Color SecondaryColorOf(const MultiBlock& item, size_t renderer = 0);

}  // namespace restore_test
