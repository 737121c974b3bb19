#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"

class Material;

// The online Roots' shared scene settings: the three sync-tint materials that show how far a
// chunk agrees with the master (set in the scene).
class OnlinePlayRootsManager : public Behaviour {
public:
    static OnlinePlayRootsManager* Instance();

    std::shared_ptr<Material> NotSyncedEffectMaterial_ChunkNotLoaded;
    std::shared_ptr<Material> NotSyncedEffectMaterial_ChunkLoaded;
    std::shared_ptr<Material> NotSyncedEffectMaterial_RootLoaded;

    void Awake() override;
    void OnDestroy() override;
};
