#pragma once
#include <optional>
#include <span>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace detail {

/// One solid collider as the mass model sees it, in the body origin's frame.
struct MassElement {
    Vector3 position;                  ///< the collider's centre
    Quaternion rotation;               ///< the collider's axes
    float volume = 0;                  ///< m³; the body's mass is shared out by volume (uniform density)
    Vector3 inertiaPerMass;            ///< principal inertia about its centre, per kg, on its own axes
};

/// The body's centre-of-mass frame relative to its origin: Bullet's body frame sits here.
struct MassFrame {
    Vector3 centerOfMass;              ///< origin frame
    Quaternion inertiaRotation;        ///< principal axes, origin frame
    Vector3 inertia;                   ///< principal inertia, kg·m²
};

/// Centre of mass (volume-weighted, or `fixedCenter` when the user set one) and principal inertia
/// of `mass` spread over `elements`. Without elements the body is a 0.5 m sphere at its centre.
MassFrame ComputeMassFrame(std::span<const MassElement> elements, float mass,
                           std::optional<Vector3> fixedCenter = std::nullopt);

/// Volume and per-kg principal inertia of primitive shapes (full extents / radius / total height).
MassElement BoxElement(const Vector3& position, const Quaternion& rotation, const Vector3& size);
MassElement SphereElement(const Vector3& position, float radius);
/// `axis` 0 = X, 1 = Y, 2 = Z; `height` includes both caps.
MassElement CapsuleElement(const Vector3& position, const Quaternion& rotation, float radius, float height, int axis);

}  // namespace detail
