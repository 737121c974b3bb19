#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Material;
class OnlinePlayRoot;

// The online Roots by id, filed on "RegisterOnlinePlayRoot"; and the online Roots' shared scene
// settings.
class OnlinePlayRootsManager : public Behaviour {
public:
    static OnlinePlayRootsManager* Instance();
    // The next online id this player hands out to Roots it creates.
    static inline int32_t RootID = 1;

    std::shared_ptr<Material> NotSyncedEffectMaterial_ChunkNotLoaded;
    std::shared_ptr<Material> NotSyncedEffectMaterial_ChunkLoaded;
    std::shared_ptr<Material> NotSyncedEffectMaterial_RootLoaded;

    OnlinePlayRoot* GetRoot(int32_t id) const;

    void Awake() override;
    void OnDestroy() override;

private:
    std::map<int32_t, Ref<OnlinePlayRoot>> roots_;
    Subscription registerSub_;
    Subscription motionSub_;
};
