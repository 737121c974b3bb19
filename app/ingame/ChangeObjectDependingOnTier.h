#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;

// Shows Tier1's objects on the lowest graphics tier and Tier2's on the other, hiding the rest.
class ChangeObjectDependingOnTier final : public Behaviour {
public:
    std::vector<Ref<GameObject>> Tier1;
    std::vector<Ref<GameObject>> Tier2;

    void Start() override;
};
