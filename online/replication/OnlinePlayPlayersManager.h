#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "player/online/ILocalPlayers.h"

// The room's players here: remote players' character objects and who sits in which seat (the local
// player too), with the players hash of the master's check.
class OnlinePlayPlayersManager final : public Behaviour, public ILocalPlayers {
public:
    static Ref<OnlinePlayPlayersManager> Instance;

    float ModificationTime = 0.0f;  // game time of the last change
    std::string HashString;         // the hashed entry texts, then ": " and X (diagnostics)

    void SetLocalPlayer(GameObject* model) override;
    void SetLocalParentObject(Transform* parent) override { localParent_ = parent; }
    GameObject* GetLocalPlayer() const override { return localPlayer_.get(); }
    Transform* GetLocalParentObject() const override { return localParent_.get(); }

    GameObject* GetRemotePlayer(int32_t actor) const;
    void SetRemotePlayer(int32_t actor, GameObject* player);
    // An empty GUID stands the actor up.
    void SetPlayerSeat(int32_t actor, const std::string& seatGuid);
    std::optional<std::string> IsPlayerInSeat(int32_t actor) const;
    // The first actor (ascending) sitting in that seat.
    std::optional<int32_t> IsAnybodyInSeat(std::string_view seatGuid) const;

    // Per player (remote ones ascending, then the local one) its actor and the hash of its entry
    // text: the actor in decimal, followed by its seat GUID when it sits.
    std::pair<std::vector<int32_t>, std::vector<int32_t>> GetListOfHashes() const;
    // TextHash of the decimal XOR of the entry hashes; cached until a change.
    int32_t GetHash();

    void Awake() override;
    void OnDestroy() override;

private:
    void Changed();
    std::string EntryText(int32_t actor) const;
    std::vector<int32_t> Actors() const;
    void OnPlayerLeft(int32_t actor);

    Ref<GameObject> localPlayer_;
    Ref<Transform> localParent_;
    std::map<int32_t, Ref<GameObject>> remote_;
    std::map<int32_t, std::string> seats_;
    int32_t hash_ = 0;
    bool hashDirty_ = true;
    std::array<Subscription, 6> subs_;  // an array: a vector would look copyable
};
