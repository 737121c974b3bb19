/*
 * Publishes the ground's Root and, on the SpaceWorld map alone, also moves the ground to a fixed
 * position.
 */
#include "saves/AssignGroundRoot.h"

#include "core/Root.h"
#include "engine/scene/Transform.h"
#include "saves/SaveManager.h"

void AssignGroundRoot::Awake() {
    SaveManager& saves = SaveManager::Instance();
    saves.GroundRoot = GetComponent<Root>();
    if (saves.CurrentMapId == "SpaceWorld") transform()->SetPosition({-56.3758f, 45.48224f, -66.63604f});
}
