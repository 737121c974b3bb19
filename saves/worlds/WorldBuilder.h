#pragma once

#include <functional>
#include <string>

#include "saves/worlds/WorldDescription.h"

class GameObject;

// Builds a world scene from its description: the ground object "Ground" tagged "Terrain" with the
// ground Root (handed to the save service by AssignGroundRoot) and one child per terrain box, the
// "SpawnPoint", the "Sun" light and the "Sky". Call from inside a scene builder.
class WorldBuilder {
public:
    static GameObject* Build(const WorldDescription& world);

    // Physics of a terrain box (its collider); the world scenes only lay out transforms themselves.
    // Set once by whoever owns the colliders; unset, boxes carry transforms only.
    static std::function<void(GameObject& box, const WorldGroundBox& shape)>& GroundBoxPhysics();
};
