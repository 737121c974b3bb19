#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// Moves any body that collides with it to Point (rotation and velocity unchanged).
class Teleporter final : public Behaviour {
public:
    Ref<Transform> Point;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Send(GameObject* obj);
};

// A world button's spawner: every click makes one more object from the template at SpawnPoint.
class Spawner final : public Behaviour {
public:
    Ref<GameObject> Template;
    Ref<Transform> SpawnPoint;
    void OnClicked();
};

// Sets the speed cap of a train's forward pusher when the train enters its trigger.
class SpeedLimit final : public Behaviour {
public:
    float Speed = 10.0f;
    void OnTriggerEnter(Collider& other) override;
};

// Switches its target on when created.
class EnableTargetOnAwake final : public Behaviour {
public:
    Ref<GameObject> Target;
    void Awake() override;
};
