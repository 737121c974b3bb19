#pragma once

#include <span>
#include <string_view>

#include "app/services/ItemType.h"
#include "core/Point.h"

// The build scene: the connection registry and the signal ticker, the build controller with every
// tool the composition knows, the player at the current world's spawn point with its first-person
// camera as the main camera. As the core scene "LevelCore" the world's own scene (ground Root tagged
// "Terrain", spawn point, clouds over the big world) is added on top and a new level gets the
// starter car; the one-call scene kName builds the current world into itself and a small demo
// machine placed through the build controller.
class BuildScene {
public:
    static constexpr std::string_view kName = "BuildScene";
    static constexpr std::string_view kLineTemplatePath = "Prefabs/ConnectionLine";  // drawn signal links

    // One demo item: its kind and the ground cell it stands on; `onTop` stacks it on the item below.
    struct DemoItem {
        ItemType Type;
        Point Cell;
        bool OnTop = false;
    };
    static std::span<const DemoItem> DemoList();

    // Registers the templates and the builder under kName.
    static void Register();
    // Builds the one-call scene (core, current world and demo) into the scene being loaded.
    static void Build();
    // Registers "LevelCore" as BuildCore and every world scene (WorldScenes), with the parts the
    // composition adds to each world (SetSceneActive, the big world's clouds).
    static void RegisterWorlds();
    // The core scene's content: no ground of its own; LoadStartBlueprint for a new level.
    static void BuildCore();
};
