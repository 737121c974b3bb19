#pragma once


#include "saves/worlds/WorldDescription.h"

class GameObject;

// Builds a world scene from its description: the ground object "Ground" tagged "Terrain" with the
// ground Root (handed to the save service by AssignGroundRoot) and one child per terrain box (a static box collider), the
// "SpawnPoint", the "Sun" light and the "Sky". Call from inside a scene builder.
class WorldBuilder {
public:
    static GameObject* Build(const WorldDescription& world);
};
