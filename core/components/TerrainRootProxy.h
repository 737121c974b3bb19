#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// On a ground collider: the object that carries the ground's Root, whose frame is the ground grid.
class TerrainRootProxy final : public Behaviour {
public:
    Ref<GameObject> Root;
};
