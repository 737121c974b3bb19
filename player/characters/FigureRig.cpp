/*
 * Poses the arms and legs of a figure without animation clips. Start records the bones and their
 * rest rotations; on each LateUpdate, Solve puts the hips at standing or seated height, resets
 * each limb and then bends those with a weighted IK goal. The arms hang from the spine, so the
 * spine has to be leaned before this runs, or the hands would be carried off their goals.
 */
#include "player/characters/FigureRig.h"

#include "engine/render/Animator.h"
#include "engine/render/TwoBoneIK.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

struct Chain {
    HumanBodyBones upper, lower, end;
    bool leg;
};
// The order is fixed: Solve casts a row's index to AvatarIKGoal, so swapping rows would send limbs
// to each other's goals.
constexpr std::array<Chain, 4> kChains{{
    {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot, true},
    {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot, true},
    {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand, false},
    {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand, false},
}};

}  // namespace

void FigureRig::Start() {
    animator_ = GetComponent<Animator>();
    Animator* a = animator_.get();
    if (!a) return;
    ready_ = true;
    hips_ = a->GetBoneTransform(HumanBodyBones::Hips);
    // The standing position is kept because Solve overwrites it while the figure is seated.
    if (Transform* hips = hips_.get()) hipsRest_ = hips->localPosition();
    for (size_t i = 0; i < kChains.size(); ++i) {
        Limb& l = limbs_[i];
        l.upper = a->GetBoneTransform(kChains[i].upper);
        l.lower = a->GetBoneTransform(kChains[i].lower);
        l.end = a->GetBoneTransform(kChains[i].end);
        if (!l.upper || !l.lower || !l.end) {
            // One missing bone switches off the whole rig, since Solve returns at once unless
            // ready_ is set. The loop goes on but skips reading rotations from absent bones.
            ready_ = false;
            continue;
        }
        l.upperRest = l.upper->localRotation();
        l.lowerRest = l.lower->localRotation();
        l.endRest = l.end->localRotation();
    }
}

void FigureRig::LateUpdate() { Solve(); }

void FigureRig::Solve() {
    Animator* a = animator_.get();
    if (!ready_ || !a) return;
    const bool seated = a->GetBool("Seat");
    // Moved before the limbs, because their joints and IK hints are taken in world space below.
    // Only the height changes; x and z stay at rest.
    if (Transform* hips = hips_.get())
        hips->SetLocalPosition(seated ? Vector3(hipsRest_.x, kSeatedHipsHeight, hipsRest_.z) : hipsRest_);
    for (size_t i = 0; i < limbs_.size(); ++i) {
        Limb& l = limbs_[i];
        Transform *upper = l.upper.get(), *lower = l.lower.get(), *end = l.end.get();
        if (!upper || !lower || !end) continue;
        // Seated, thighs forward and shins down, unless a goal (a pedal) takes the foot elsewhere.
        const bool sittingLeg = seated && kChains[i].leg;
        // The pose is rewritten on each pass, so last frame's bend never carries over. Seated, the
        // thigh's -90 and the shin's +90 about x cancel out, leaving the shin upright; with
        // BuildFigure's lengths the ankle then lies at 0.1 - 0.05 - 0.42 = -0.37.
        upper->SetLocalRotation(sittingLeg ? Quaternion::Euler(-90, 0, 0) * l.upperRest : l.upperRest);
        lower->SetLocalRotation(sittingLeg ? Quaternion::Euler(90, 0, 0) * l.lowerRest : l.lowerRest);
        end->SetLocalRotation(l.endRest);
        const auto goal = static_cast<AvatarIKGoal>(i);
        const float pw = a->GetIKPositionWeight(goal), rw = a->GetIKRotationWeight(goal);
        // Without any weight the limb keeps the rest or sitting pose just written.
        if (pw <= 0.0f && rw <= 0.0f) continue;
        // Knees bend forwards, elbows backwards and down.
        const Vector3 facing = transform()->forward();
        // The hint lies half a unit from the knee or elbow and picks the side the joint bends to.
        // It must be read after the pose above is written, since that moves the joint.
        const Vector3 hint = lower->position() + (kChains[i].leg ? facing : -facing) * 0.5f;
        TwoBoneIK::Solve(*upper, *lower, *end, a->GetIKPosition(goal), a->GetIKRotation(goal), hint, pw, rw);
    }
}
