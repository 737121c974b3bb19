#include "player/PlayerDevices.h"

#include "app/services/ItemType.h"
#include "core/templates/ItemTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/character/Ladder.h"

namespace {

constexpr int kIgnoreRaycastLayer = 2;  // Physics::IgnoreRaycastLayer's bit

// A trigger over the whole cell and half a cell on both sides of the rungs, so a character that
// walks up to the ladder is in it before the rails stop it. Its up is the item's: the climb runs
// along the rails.
void AttachLadder(GameObject& root) {
    GameObject* trigger = GameObject::Create("LadderTrigger", root.transform());
    // Out of the building tools' rays: they aim at the rails, not at the volume around them.
    trigger->SetLayer(kIgnoreRaycastLayer);
    auto* box = trigger->AddComponent<BoxCollider>();
    box->SetSize({0.6f, 0.55f, 1.0f});
    box->SetIsTrigger(true);
    trigger->AddComponent<Ladder>();
}

}  // namespace

void PlayerDevices::RegisterAll() { ItemTemplates::SetDeviceFactory(ItemType::Ladder, AttachLadder); }
void PlayerDevices::UnregisterAll() { ItemTemplates::SetDeviceFactory(ItemType::Ladder, {}); }
