#pragma once

#include "engine/scene/Behaviour.h"

// Static scenery: when it starts, merges the meshes of its object and all its children into one
// sub-mesh of its own filter and switches the children's filter objects off.
class CombineMeshes final : public Behaviour {
public:
    void Start() override;
};
