#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Material;
class OnlinePlayRoot;
struct ForceEventArgs;
struct SeatEventArgs;

// The online Roots by id, filed on "RegisterOnlinePlayRoot" and dropped on
// "UnregisterOnlinePlayRoot"; the online Roots' shared scene settings; and the two local actions
// that take a group over (a hammer hit, entering a seat).
class OnlinePlayRootsManager : public Behaviour {
public:
    OnlinePlayRootsManager() = default;
    OnlinePlayRootsManager(const OnlinePlayRootsManager&) = delete;
    static OnlinePlayRootsManager* Instance();
    // The next online id this player hands out to Roots it creates.
    static inline int32_t RootID = 1;
    // How long an enabled online Root waits before its set-up.
    static constexpr float kSetUpDelay = 0.45f;

    std::shared_ptr<Material> NotSyncedEffectMaterial_ChunkNotLoaded;
    std::shared_ptr<Material> NotSyncedEffectMaterial_ChunkLoaded;
    std::shared_ptr<Material> NotSyncedEffectMaterial_RootLoaded;

    OnlinePlayRoot* GetRoot(int32_t id) const;

    // The set-up routine of an enabled online Root: once, 0.45 s later, an owner for its group
    // when none is known (the master), the cached body and transform, its motion stream, and a
    // kinematic body unless the Root is this player's own.
    static void StartSetUp(OnlinePlayRoot& root);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnHammerHit(const ForceEventArgs& hit);
    void OnEnterSeat(const SeatEventArgs& seat);

    std::map<int32_t, Ref<OnlinePlayRoot>> roots_;
    std::vector<Subscription> subscriptions_;
};
