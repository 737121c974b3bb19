#pragma once
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Animator;
class Transform;

// The procedural figure's limbs: each frame, after the spine is leaned, the arms and legs return
// to their rest pose and every weighted IK goal of the animator is reached by a two-bone solve.
// No clip sits the figure down: while the animator's "Seat" is on, the hips go down to just above
// the figure's origin (the seat it is put on), so the legs bend to the pedals rather than stand.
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
    static constexpr float kSeatedHipsHeight = 0.1f;

    Ref<Animator> animator_;
    Ref<Transform> hips_;
    Vector3 hipsRest_;
    std::array<Limb, 4> limbs_{};  // AvatarIKGoal order
    bool ready_ = false;
};
