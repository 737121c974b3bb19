/*
 * Solves the chain as a triangle whose sides are the two bone lengths and the distance to the
 * target. It finds where the middle joint must lie, turns the upper bone to put it there, then
 * turns the lower bone at the target.
 */
#include "engine/render/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

void TwoBoneIK::Solve(Transform& upper, Transform& lower, Transform& end, const Vector3& goalPosition,
                      const Quaternion& goalRotation, const Vector3& hint, float positionWeight, float rotationWeight) {
    positionWeight = Mathf::Clamp01(positionWeight);
    rotationWeight = Mathf::Clamp01(rotationWeight);
    if (positionWeight > 0.0f) {
        const Vector3 a = upper.position();
        const Vector3 b = lower.position();
        const Vector3 c = end.position();
        // The weight moves the target, not the rotations: at 0.5 the chain is solved fully for the
        // midpoint between end and goal.
        const Vector3 t = Vector3::Lerp(c, goalPosition, positionWeight);
        const float lab = Vector3::Distance(a, b);
        const float lbc = Vector3::Distance(b, c);
        const Vector3 toGoal = t - a;
        // Stays above zero because it is a divisor below.
        const float reach = Mathf::Clamp(toGoal.magnitude(), 1e-4f, std::max(1e-4f, lab + lbc - 1e-4f));
        const Vector3 dir = toGoal.magnitude() > 1e-5f ? toGoal.normalized() : (c - a).normalized();
        if (lab > 1e-5f && lbc > 1e-5f && dir.magnitude() > 0.5f) {
            // Bend plane: towards the hint, else towards the present middle joint.
            Vector3 pole = hint - a;
            // Removing the part along dir leaves the sideways direction of the bend.
            pole = pole - dir * Vector3::Dot(pole, dir);
            if (pole.magnitude() < 1e-4f) {
                pole = b - a;
                pole = pole - dir * Vector3::Dot(pole, dir);
            }
            pole = pole.magnitude() < 1e-4f ? Vector3::zero : pole.normalized();
            // Law of cosines: bones 3 and 4 with reach 5 give along = 1.8 and side = 2.4.
            const float along = Mathf::Clamp((lab * lab - lbc * lbc + reach * reach) / (2.0f * reach), -lab, lab);
            const float side = std::sqrt(std::max(0.0f, lab * lab - along * along));
            const Vector3 knee = a + dir * along + pole * side;
            upper.SetRotation(Quaternion::FromToRotation(b - a, knee - a) * upper.rotation());
            // Read again, since turning the upper bone has moved these joints.
            const Vector3 newB = lower.position();
            const Vector3 newC = end.position();
            const Vector3 wantEnd = a + dir * reach;
            lower.SetRotation(Quaternion::FromToRotation(newC - newB, wantEnd - newB) * lower.rotation());
        }
    }
    if (rotationWeight > 0.0f) end.SetRotation(Quaternion::Slerp(end.rotation(), goalRotation, rotationWeight));
}
