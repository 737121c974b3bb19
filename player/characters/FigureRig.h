#pragma once
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Animator;
class Transform;

// The procedural figure's limbs: each frame, after the spine is leaned, the arms and legs return
// to their rest pose and every weighted IK goal of the animator is reached by a two-bone solve.
class FigureRig final : public Behaviour {
public:
    void Start() override;
    void LateUpdate() override;
    void Solve();

private:
    struct Limb {
        Ref<Transform> upper, lower, end;
        Quaternion upperRest, lowerRest, endRest;
    };
    Ref<Animator> animator_;
    std::array<Limb, 4> limbs_{};  // AvatarIKGoal order
    bool ready_ = false;
};
