#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// Forms clouds from a pool of puffs at a random point between two spawn points, at most one every
// CreationDelay seconds, drifts every active puff at Velocity and returns it to the pool beyond
// DistanceToDelete from the first spawn point. Puffs are never created or destroyed.
class CloudsManager final : public Behaviour {
public:
    std::vector<Ref<GameObject>> ActiveClouds;
    std::vector<Ref<GameObject>> InactiveClouds;
    int CloudMinSize = 3;
    int CloudMaxSize = 8;
    Vector3 Velocity;
    Ref<Transform> SpawnPoint1, SpawnPoint2;
    float DistanceToDelete = 1000.0f;
    float CreationDelay = 10.0f;
    int NextCloudSize = 4;
    float LastCreationTime = 0.0f;

    // Grid offsets (x, z) of the pieces of a cloud of `count`, in the order they are laid.
    static std::vector<Vector3> Layout(int count);

    void Start() override;
    void Update() override;

private:
    void Form();
};
