/*
 * Builds a body's centre of mass and principal inertia from simple solids. The element builders
 * give each solid a volume and a per-kilogram inertia about its own centre; ComputeMassFrame then
 * shares the mass out by volume, sums the tensors about one common centre and diagonalizes the
 * result. Sums run in double precision and are narrowed to Bullet's scalar type just before
 * diagonalizing.
 */
#include "engine/physics/detail/MassProperties.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <LinearMath/btMatrix3x3.h>

namespace detail {
namespace {

btMatrix3x3 Basis(const Quaternion& q) { return btMatrix3x3(btQuaternion(q.x, q.y, q.z, q.w)); }

}  // namespace

MassFrame ComputeMassFrame(std::span<const MassElement> elements, float mass, std::optional<Vector3> fixedCenter) {
    MassFrame out;
    // The negated test also catches a NaN mass. The fallback 0.1 is 0.4 * 0.5², the sphere's
    // per-kilogram inertia, and a mass that is not positive counts as 1 kg here.
    if (elements.empty() || !(mass > 0.0f)) {
        out.centerOfMass = fixedCenter.value_or(Vector3::zero);
        const float i = 0.1f * (mass > 0.0f ? mass : 1.0f);
        out.inertia = {i, i, i};
        return out;
    }
    double totalVolume = 0;
    for (const MassElement& e : elements) totalVolume += e.volume > 0 ? e.volume : 0;
    // With no positive volume at all, each element weighs the same, which avoids dividing by zero.
    const bool byCount = !(totalVolume > 0);
    const double weightSum = byCount ? double(elements.size()) : totalVolume;

    Vector3 com;
    if (fixedCenter) {
        // A fixed centre replaces the weighted mean, and the tensor below is then taken about that
        // point.
        com = *fixedCenter;
    } else {
        double cx = 0, cy = 0, cz = 0;
        for (const MassElement& e : elements) {
            const double w = byCount ? 1.0 : (e.volume > 0 ? e.volume : 0);
            cx += w * e.position.x;
            cy += w * e.position.y;
            cz += w * e.position.z;
        }
        com = {float(cx / weightSum), float(cy / weightSum), float(cz / weightSum)};
    }

    // Tensor about the centre: own inertia turned onto the body axes plus the parallel-axis term.
    double t[3][3] = {};
    for (const MassElement& e : elements) {
        const double w = byCount ? 1.0 : (e.volume > 0 ? e.volume : 0);
        // Shares add up to the body's mass: volumes 1 and 3 with mass 8 get 2 and 6.
        const double m = mass * w / weightSum;
        if (m <= 0) continue;
        const btMatrix3x3 r = Basis(e.rotation);
        const double d[3] = {double(e.position.x) - com.x, double(e.position.y) - com.y, double(e.position.z) - com.z};
        const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        const double own[3] = {e.inertiaPerMass.x, e.inertiaPerMass.y, e.inertiaPerMass.z};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
                double rot = 0;
                // Entry (a, b) of R * diag(own) * Rᵀ, the element's inertia seen in body axes.
                for (int k = 0; k < 3; ++k) rot += double(r[a][k]) * own[k] * double(r[b][k]);
                // The parallel-axis term is dd on the diagonal minus d[a] * d[b]: an offset of 2
                // along x adds 4 per kg to yy and zz and nothing to xx.
                t[a][b] += m * (rot + (a == b ? dd : 0.0) - d[a] * d[b]);
            }
    }
    btMatrix3x3 tensor{btScalar(t[0][0]), btScalar(t[0][1]), btScalar(t[0][2]), btScalar(t[1][0]), btScalar(t[1][1]),
                       btScalar(t[1][2]), btScalar(t[2][0]), btScalar(t[2][1]), btScalar(t[2][2])};
    btMatrix3x3 rot;
    rot.setIdentity();
    // Already diagonal (the usual case for grid-aligned cells): keep the body axes.
    const double off = std::abs(t[0][1]) + std::abs(t[0][2]) + std::abs(t[1][2]);
    const double diag = std::abs(t[0][0]) + std::abs(t[1][1]) + std::abs(t[2][2]);
    // The threshold is relative, so it works alike for light and heavy bodies. When skipped, rot
    // stays identity; otherwise its columns become the principal axes and tensor is left diagonal.
    if (off > 1e-6 * diag) tensor.diagonalize(rot, btScalar(1e-7), 32);
    btQuaternion q;
    rot.getRotation(q);
    out.centerOfMass = com;
    out.inertiaRotation = Quaternion{float(q.x()), float(q.y()), float(q.z()), float(q.w())};
    // Keeps each principal moment above zero, for example when all elements are points at the
    // centre.
    const float floor = 1e-6f * mass;
    out.inertia = {std::max(float(tensor[0][0]), floor), std::max(float(tensor[1][1]), floor),
                   std::max(float(tensor[2][2]), floor)};
    return out;
}

MassElement BoxElement(const Vector3& position, const Quaternion& rotation, const Vector3& size) {
    MassElement e;
    e.position = position;
    e.rotation = rotation;
    const float x = std::abs(size.x), y = std::abs(size.y), z = std::abs(size.z);
    // Volume uses absolute extents, so a mirrored size still weighs positive; one zero extent
    // makes it zero, and such a box adds no mass beside solids that have volume.
    e.volume = x * y * z;
    e.inertiaPerMass = {(y * y + z * z) / 12.0f, (x * x + z * z) / 12.0f, (x * x + y * y) / 12.0f};
    return e;
}

MassElement SphereElement(const Vector3& position, float radius) {
    MassElement e;
    e.position = position;
    const float r = std::abs(radius);
    e.volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
    const float i = 0.4f * r * r;
    e.inertiaPerMass = {i, i, i};
    return e;
}

MassElement CapsuleElement(const Vector3& position, const Quaternion& rotation, float radius, float height, int axis) {
    MassElement e;
    e.position = position;
    e.rotation = rotation;
    constexpr float kPi = std::numbers::pi_v<float>;
    const float r = std::abs(radius);
    // A height below two radii leaves no cylinder, and the capsule becomes a plain sphere.
    const float cyl = std::max(0.0f, std::abs(height) - 2.0f * r);
    const float vCyl = kPi * r * r * cyl, vSph = 4.0f / 3.0f * kPi * r * r * r;
    e.volume = vCyl + vSph;
    // A zero radius gives zero volume; returning here avoids dividing by it.
    if (!(e.volume > 0)) {
        e.inertiaPerMass = Vector3::zero;
        return e;
    }
    const float mc = vCyl / e.volume, ms = vSph / e.volume;
    // Along the axis: cylinder r²/2, sphere 2r²/5. Across: cylinder (3r² + L²)/12, hemispheres shifted to the ends.
    const float along = mc * r * r * 0.5f + ms * 0.4f * r * r;
    // The cyl² / 4 and 3/8 * cyl * r terms come from moving the hemispheres out to the cylinder's
    // ends. Radius 0.5 and height 2 give cyl 1, mc 0.6 and ms 0.4, so along is 0.115 and across
    // 0.3025.
    const float across = mc * (3.0f * r * r + cyl * cyl) / 12.0f +
                         ms * (0.4f * r * r + cyl * cyl * 0.25f + 0.375f * cyl * r);
    Vector3 i{across, across, across};
    // Overwrites one of the three equal entries, so axis must be 0, 1 or 2.
    i[axis] = along;
    e.inertiaPerMass = i;
    return e;
}

}  // namespace detail
