#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "player/online/ILocalPlayers.h"

// The registry of the room's players. This holds the local side: the local player's character
// model and the object it normally hangs under (seats take the model away and give it back), and
// when the local player last changed.
class OnlinePlayPlayersManager final : public Behaviour, public ILocalPlayers {
public:
    static Ref<OnlinePlayPlayersManager> Instance;

    float ModificationTime = 0.0f;  // game time of the last change

    void SetLocalPlayer(GameObject* model) override;
    void SetLocalParentObject(Transform* parent) override { localParent_ = parent; }
    GameObject* GetLocalPlayer() const override { return localPlayer_.get(); }
    Transform* GetLocalParentObject() const override { return localParent_.get(); }

    // The remote players' character objects by actor.
    GameObject* GetRemotePlayer(int32_t actor) const;
    void SetRemotePlayer(int32_t actor, GameObject* player);
    // Which seat (item GUID text) an actor sits in; an empty GUID stands it up.
    void SetPlayerSeat(int32_t actor, const std::string& seatGuid);
    std::optional<std::string> IsPlayerInSeat(int32_t actor) const;
    // The hash of who sits where ("<actor>:<seat>;" by actor), cached until a change.
    int32_t GetHash();
    // The actor sitting in the seat of that item GUID, if any.
    std::optional<int32_t> IsAnybodyInSeat(std::string_view seatGuid) const;

    void Awake() override;
    void OnDestroy() override;

private:
    Ref<GameObject> localPlayer_;
    Ref<Transform> localParent_;
    std::map<int32_t, Ref<GameObject>> remote_;
    std::map<int32_t, std::string> seats_;
    int32_t hash_ = 0;
    bool hashDirty_ = true;
};
