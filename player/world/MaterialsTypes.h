#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"

enum class PaintKind { Paintable = 0, Standard = 1 };

// Scene data: the paint kind of each material of its object, in material order.
class MaterialsTypes final : public Behaviour {
public:
    std::vector<PaintKind> MaterialTypes;
};
