#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;

// A platform marker that does nothing in this build: Target keeps the state the scene gives it.
class ShowIfIOS final : public Behaviour {
public:
    Ref<GameObject> Target;
};
