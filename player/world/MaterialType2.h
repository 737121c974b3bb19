#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"

enum class MaterialTypeEnum { Plaster = 0, Metall = 1, Folliage = 2, Rock = 3, Wood = 4, Brick = 5, Concrete = 6, Dirt = 7, Glass = 8, Water = 9 };

// Marks a scene object with the kind of surface it is made of (the step sounds pick by it).
class MaterialType2 final : public Behaviour {
public:
    MaterialTypeEnum TypeOfMaterial = MaterialTypeEnum::Plaster;
};
