#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Material;
class MeshRenderer;

// Swaps a map's materials by its quality preference (MapName + "quality", default 1), again on
// every "OnMapQualityChanged".
class MapMaterialChanger final : public Behaviour {
public:
    std::vector<Ref<MeshRenderer>> Renderers;
    std::vector<std::shared_ptr<Material>> Materials;  // by quality level
    std::string MapName;

    void Awake() override;
    void OnDestroy() override;
    // A level not below the number of materials changes nothing.
    void ApplyQuality();
    int Level() const;

private:
    Subscription changed_;
};
