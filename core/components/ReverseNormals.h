#pragma once

#include "engine/scene/Behaviour.h"

// Turns its object's mesh inside out when enabled: normals negated, and the first two indices of
// every triangle of every sub-mesh swapped. Works on the filter's own copy of the mesh.
class ReverseNormals final : public Behaviour {
public:
    void OnEnable() override;
};
