#pragma once

/// A joint limit: `limit` in metres for the linear limit (one radius for all limited axes) or degrees
/// for angular limits.
struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;       ///< 0..1, restitution at the limit
    float contactDistance = 0;  ///< kept for records; the solver uses its own margin

    bool operator==(const SoftJointLimit&) const = default;
};
