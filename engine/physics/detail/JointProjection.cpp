/*
 * Corrects a joint owner's pose in two stages, rotation first and then anchor position, each with
 * its own tolerance. The second stage works on the pose left by the first.
 */
#include "engine/physics/detail/JointProjection.h"

#include <cmath>

namespace detail {
namespace {

// Positional error of the owner's anchor in the connected joint frame, per constrained axis.
Vector3 LinearError(const ProjectionInput& in, const Pose& owner) {
    const Vector3 anchorWorld = owner.position + owner.rotation * in.ownerAnchor;
    const Vector3 local = Quaternion::Inverse(in.connectedFrame.rotation) * (anchorWorld - in.connectedFrame.position);
    Vector3 err;
    for (int i = 0; i < 3; ++i) {
        const float v = local[i];
        if (in.linearLocked[i]) {
            err[i] = v;
        } else if (in.linearLimited[i]) {
            const float lim = std::abs(in.linearLimit);
            // Only the overshoot counts, with its sign: limit 0.5 and offset -0.7 give -0.2.
            err[i] = v > lim ? v - lim : (v < -lim ? v + lim : 0.0f);
        }
    }
    return err;
}

}  // namespace

std::optional<Pose> ProjectJoint(const ProjectionInput& in) {
    Pose owner = in.owner;
    bool changed = false;
    if (in.rotation && in.angularLocked) {
        const Quaternion want = in.connectedFrame.rotation * in.ownerToFrame;
        if (Quaternion::Angle(owner.rotation, want) > in.angle) {
            // Turn about the anchor so the anchor itself does not jump.
            const Vector3 anchorWorld = owner.position + owner.rotation * in.ownerAnchor;
            owner.rotation = want;
            // Solves position + want * ownerAnchor = anchorWorld for the position.
            owner.position = anchorWorld - want * in.ownerAnchor;
            changed = true;
        }
    }
    const Vector3 err = LinearError(in, owner);
    if (err.magnitude() > in.distance) {
        // The error is in joint-frame axes, so it is turned to world space before subtracting. All
        // of it is removed, not just the part beyond the tolerance.
        owner.position -= in.connectedFrame.rotation * err;
        changed = true;
    }
    if (!changed) return std::nullopt;
    return owner;
}

}  // namespace detail
