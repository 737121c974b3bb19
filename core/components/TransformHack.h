#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Rigidbody;

// A companion object that follows a Root's body; while IsKinematic, the body follows the companion
// instead (the gravity tool moves companions).
class TransformHack final : public Behaviour {
public:
    Ref<Rigidbody> Target;

    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);

    void Update() override;

private:
    bool isKinematic_ = false;
};
