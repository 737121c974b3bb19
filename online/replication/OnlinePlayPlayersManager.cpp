#include "online/replication/OnlinePlayPlayersManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

Ref<OnlinePlayPlayersManager> OnlinePlayPlayersManager::Instance;

void OnlinePlayPlayersManager::Awake() {
    Instance = this;
    ILocalPlayers::Install(this, this);
}

void OnlinePlayPlayersManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
    if (ILocalPlayers::Current() == this) ILocalPlayers::Install(nullptr, nullptr);
}

void OnlinePlayPlayersManager::SetLocalPlayer(GameObject* model) {
    localPlayer_ = model;
    ModificationTime = Time::time();
}
