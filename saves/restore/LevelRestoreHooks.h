#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/services/ItemType.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class ConnectionRules;
class DriverSeat;
class GameObject;
class MultiBlock;
class Transform;

// What the restore asks of the build scene that runs it (the scene composition fills these in). An
// unset hook means the scene has no such thing; the restore goes on without it.
struct LevelRestoreHooks {
    // A new instance of the kind's template under `parent`, or none for a kind without a template.
    std::function<GameObject*(ItemType type, Transform* parent)> InstantiateItem;
    // A new decoration of the kind on the item, or none when the kind is not a decoration.
    std::function<GameObject*(ItemType type, MultiBlock& item)> InstantiateDecoration;
    // A new bearing under `parent`. [instantiates kBearingTemplatePath]
    std::function<GameObject*(Transform* parent)> InstantiateBearing;
    // Sets the first-person character's pose and enables it.
    std::function<void(const Vector3& position, const Quaternion& rotation)> PlacePlayer;
    // The quick-access slots become `slots` (15 inventory positions, -1 empty); both quick-access
    // panels are re-initialised.
    std::function<void(const std::vector<int32_t>& slots)> SetQuickAccess;
    // Number of inventory entries; a saved position outside 0..count-1 becomes empty. [< 0: unknown]
    int32_t InventoryCount = -1;
    // Seats the player in `seat` with its vehicle UI; camera mode 1 presses its camera control once.
    std::function<void(DriverSeat& seat, int32_t cameraMode)> SeatPlayer;
    // Frees assets nothing references any more.
    std::function<void()> FreeUnusedAssets;
    // Hides the loading panel shown since the scene started.
    std::function<void()> HideLoadingPanel;
    // Shows it (a blueprint placed with the loading panel).
    std::function<void()> ShowLoadingPanel;
    // The view camera a blueprint is placed in front of. [none: bodies keep their saved poses]
    std::function<Transform*()> Camera;
    // The scene's connection rules. [ConnectionRules::Instance()]
    ConnectionRules* Rules = nullptr;

    static constexpr const char* kBearingTemplatePath = "Prefabs/Items/BearingPrefab";
};
