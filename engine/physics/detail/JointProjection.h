#pragma once
#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace detail {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

/// The geometry of one joint for projection, all in world space except where noted.
struct ProjectionInput {
    Pose owner;                 ///< the joint's own body origin
    Vector3 ownerAnchor;        ///< anchor in the owner's local space
    Pose connectedFrame;        ///< joint frame on the connected side (or the world): position = connected anchor
    Quaternion ownerToFrame;    ///< owner rotation relative to the connected frame at rest (rotation error zero)
    bool linearLocked[3] = {};  ///< per joint-frame axis; Limited axes pass their `linearLimit` instead
    bool linearLimited[3] = {};
    float linearLimit = 0;
    bool angularLocked = false; ///< all three angular axes locked
    bool rotation = false;      ///< project rotation too (PositionAndRotation)
    float distance = 0.1f;      ///< m
    float angle = 180.0f;       ///< degrees
};

/// Projection: when the joint has come apart by more than `distance` (or turned by more than `angle`),
/// the owner body is put back onto the joint. Returns the corrected owner pose, or nothing when the
/// error is within tolerance.
std::optional<Pose> ProjectJoint(const ProjectionInput& in);

}  // namespace detail
