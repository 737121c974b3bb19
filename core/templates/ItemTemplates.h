#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/ItemType.h"

class GameObject;

// The templates of every item kind, registered with Resources under "Prefabs/Items/" + the kind's
// template name (and the bearing under "Prefabs/Items/BearingPrefab"). Prototypes are built on
// first Load, from ItemTemplateTable.
class ItemTemplates {
public:
    static constexpr std::string_view kItemsFolder = "Prefabs/Items/";
    static constexpr std::string_view kBearingPath = "Prefabs/Items/BearingPrefab";
    // One connection point of a mod item (Connection and marker mesh, no signal sides): the mod
    // block instantiates it per entry of its description and sets the point up itself.
    static constexpr std::string_view kModConnectionPath = "Prefabs/Items/Mods/ConnectionPointPrefab";

    // Adds a kind's device components to its template root (called once per prototype build,
    // after the cells, parts, paint surfaces and points exist). The device finds its parts by
    // their child names (Transform::Find).
    using DeviceFactory = std::function<void(GameObject& templateRoot)>;

    // Registers every template path that is not registered yet (and the item layers); calling it
    // again keeps the prototypes already built. Call again after Engine::Reset.
    static void RegisterAll();
    // Sets (or, with an empty function, clears) the device hook of a kind (Bearing included). When
    // the kind's path is registered it is registered anew, so the next Load builds with the hook.
    static void SetDeviceFactory(ItemType type, DeviceFactory factory);
    // "Prefabs/Items/<template name>", or empty for a kind without a template.
    static std::string PathOf(ItemType type);
};
