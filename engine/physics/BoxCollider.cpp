/*
 * Turns a box's size and scale into a Bullet shape and a mass element, and tests segments against
 * the box exactly. The setters store a value and report it through ShapeChanged; BuildShape then
 * works out half extents and takes a shape from a cache shared by equal boxes. RaycastLocal does
 * not use that shape: it clips the segment against center_ and size_ in local space.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/MassProperties.h"

namespace {

// Cells of a machine are mostly the same box: they share one shape.
std::shared_ptr<btCollisionShape> SharedBox(const btVector3& half) {
    // The key is the bit pattern of the half extents, so only exactly equal boxes share. Weak
    // pointers let a shape die with its last user.
    static std::map<std::array<std::uint32_t, 3>, std::weak_ptr<btCollisionShape>> cache;
    const std::array<std::uint32_t, 3> key = {std::bit_cast<std::uint32_t>(float(half.x())),
                                              std::bit_cast<std::uint32_t>(float(half.y())),
                                              std::bit_cast<std::uint32_t>(float(half.z()))};
    if (auto it = cache.find(key); it != cache.end()) {
        if (auto shape = it->second.lock()) return shape;
    }
    // Expired entries are swept only once the map passes 4096; live ones stay, so it can still
    // grow beyond that.
    if (cache.size() > 4096) std::erase_if(cache, [](const auto& kv) { return kv.second.expired(); });
    auto box = std::make_shared<btBoxShape>(half);
    // Bullet keeps the margin inside the box; thin boxes need a thinner margin.
    const float smallest = float(std::min({half.x(), half.y(), half.z()}));
    // Half extent 0.5 gives 0.125, capped to 0.04; 0.02 gives 0.005.
    box->setMargin(std::min(0.04f, std::max(0.0005f, 0.25f * smallest)));
    cache[key] = box;
    return box;
}

}  // namespace

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    const Vector3 s = Vector3::Scale(size_, scale);
    // The absolute value accepts mirrored scales, and the floor keeps a flattened box from having
    // zero thickness.
    const btVector3 half(std::max(std::abs(s.x) * 0.5f, 1e-4f), std::max(std::abs(s.y) * 0.5f, 1e-4f),
                         std::max(std::abs(s.z) * 0.5f, 1e-4f));
    return SharedBox(half);
}

detail::MassElement BoxCollider::MassModel(const Vector3& scale) const {
    return detail::BoxElement(Vector3::zero, Quaternion::identity, Vector3::Scale(size_, scale));
}

Collider::ExactHit BoxCollider::RaycastLocal(const Vector3& a, const Vector3& b, float& t, Vector3& normal) const {
    const Vector3 lo = center_ - size_ * 0.5f, hi = center_ + size_ * 0.5f;
    const Vector3 d = b - a;
    // The segment is a + d * t for t in 0..1. The box is hit if the last slab entry comes before
    // the first exit: from x = -2 to 2 through a unit box at the origin, enter is 0.375 and exit
    // 0.625.
    float enter = 0.0f, exit = 1.0f;
    int axis = -1;
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab: dividing would blow up, and only a start outside it decides
        // anything.
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < lo[i] || a[i] > hi[i]) return ExactHit::Miss;
            continue;
        }
        float t0 = (lo[i] - a[i]) / d[i], t1 = (hi[i] - a[i]) / d[i];
        float s = -1.0f;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = s;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return ExactHit::Miss;
    }
    if (axis < 0) return ExactHit::Miss;  // starts inside: queries do not hit a collider from within
    t = enter;
    normal = Vector3::zero;
    normal[axis] = side;
    return ExactHit::Hit;
}
