#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;

// A platform marker that does nothing in this build: its objects keep the state the scene gives them.
class ShowIfWindows final : public Behaviour {
public:
    std::vector<Ref<GameObject>> ObjectsToShow;
};
