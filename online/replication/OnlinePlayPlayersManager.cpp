#include "online/replication/OnlinePlayPlayersManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "online/session/TextHash.h"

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

GameObject* OnlinePlayPlayersManager::GetRemotePlayer(int32_t actor) const {
    const auto it = remote_.find(actor);
    return it == remote_.end() ? nullptr : it->second.get();
}

void OnlinePlayPlayersManager::SetRemotePlayer(int32_t actor, GameObject* player) {
    if (player) remote_[actor] = player;
    else remote_.erase(actor);
}

void OnlinePlayPlayersManager::SetPlayerSeat(int32_t actor, const std::string& seatGuid) {
    if (seatGuid.empty()) seats_.erase(actor);
    else seats_[actor] = seatGuid;
    hashDirty_ = true;
    ModificationTime = Time::time();
}

std::optional<std::string> OnlinePlayPlayersManager::IsPlayerInSeat(int32_t actor) const {
    const auto it = seats_.find(actor);
    if (it == seats_.end()) return std::nullopt;
    return it->second;
}

int32_t OnlinePlayPlayersManager::GetHash() {
    if (!hashDirty_) return hash_;
    std::string text;
    for (const auto& [actor, seat] : seats_) text += std::to_string(actor) + ":" + seat + ";";
    hash_ = TextHash(text);
    hashDirty_ = false;
    return hash_;
}

std::optional<int32_t> OnlinePlayPlayersManager::IsAnybodyInSeat(std::string_view seatGuid) const {
    for (const auto& [actor, seat] : seats_)
        if (seat == seatGuid) return actor;
    return std::nullopt;
}
