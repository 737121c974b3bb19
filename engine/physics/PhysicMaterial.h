#pragma once

/// Surface of a collider. Friction is Coulomb (0 = ice); the solver has one coefficient per contact
/// and uses dynamicFriction. Bounciness 0..1 is restitution. Two touching surfaces combine by the
/// average of each value.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;

    bool operator==(const PhysicMaterial&) const = default;
};
