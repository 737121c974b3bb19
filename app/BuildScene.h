#pragma once

#include <span>
#include <string_view>

#include "app/services/ItemType.h"
#include "core/Point.h"

// The build scene: a world's ground Root (tagged "Terrain"), the connection registry and the signal
// ticker, the build controller with every tool the composition knows, the player with its
// first-person camera as the main camera, clouds over the big world, and a small
// demo machine placed through the build controller.
class BuildScene {
public:
    static constexpr std::string_view kName = "BuildScene";
    static constexpr std::string_view kWorld = "BigWorld";  // built-in world it stands on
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
    // Builds the scene into the scene being loaded.
    static void Build();
};
