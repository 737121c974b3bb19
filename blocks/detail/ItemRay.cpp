/*
 * Casts a ray that looks past the colliders of one item, telling them by the MultiBlock found at
 * or above the object hit. With a null item no hit counts as its own, so the first cast decides.
 */
#include "blocks/detail/ItemRay.h"

#include "core/MultiBlock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace detail {
namespace {

bool IsOwn(const RaycastHit& hit, const MultiBlock* own) {
    if (own == nullptr) return false;
    const GameObject* go = hit.gameObject();
    return go && go->GetComponentInParent<MultiBlock>(true) == own;
}

}  // namespace

std::optional<RaycastHit> RaycastPastItem(const Vector3& origin, const Vector3& direction, float maxDistance,
                                          int layerMask, const MultiBlock* own) {
    RaycastHit hit;
    constexpr auto kSolid = QueryTriggerInteraction::Ignore;
    if (!Physics::Raycast(origin, direction, hit, maxDistance, layerMask, kSolid)) return std::nullopt;
    if (!IsOwn(hit, own)) return hit;
    // Takes the first foreign entry as the nearest, which relies on the list being ordered by
    // distance.
    for (const RaycastHit& h : Physics::RaycastAll(origin, direction, maxDistance, layerMask, kSolid))
        if (!IsOwn(h, own)) return h;
    return std::nullopt;
}

}  // namespace detail
