#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

// Lives in the build scene and gives a new level its starter machine: when it starts outside an
// online room and without a save to restore, it hands BlueprintJson to the save service, which has
// the build scene place it in front of the player.
class LoadStartBlueprint final : public Behaviour {
public:
    // The starter car (saves/data/StartBlueprint.json) unless the scene gives another text.
    std::string BlueprintJson;

    LoadStartBlueprint();
    void Start() override;

private:
    Routine LoadNextFrame();
};
