#pragma once
#include "engine/scene/Behaviour.h"

// Marks the water surface of a scene: its object's world height is the water height.
class WaterLevel final : public Behaviour {
public:
    // The scene's marker, or nullptr when the scene has no water.
    static WaterLevel* Find();
    float height() const;
};
