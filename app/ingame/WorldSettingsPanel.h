#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Toggle;

// The world panel: on the big world only, the better-textures switch (stored per world as its name +
// "quality"); the map's material switcher hears "OnMapQualityChanged".
class WorldSettingsPanel final : public Behaviour {
public:
    static constexpr const char* kBigWorld = "BigWorld";
    Ref<GameObject> BigMapPanel;
    Ref<::Toggle> BetterTexturesToggle;

    // The stored switch of a world: 1 by default when the graphics tier is above the lowest.
    static bool BetterTextures(const std::string& world);

    void OnEnable() override;
    void BetterTexturesChanged();
};
