#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class GameObject;

// Hides Front whenever enabled and shows it again once the frame has ended (its layout redone).
class ReEnableFrontFaces final : public Behaviour {
public:
    Ref<GameObject> Front;

    void OnEnable() override;

private:
    Routine ShowAgain();
};
