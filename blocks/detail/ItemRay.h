#pragma once

#include <optional>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

class MultiBlock;

namespace detail {

// The nearest hit of a ray that is not a collider of `own` (the casting device's item): a device
// whose ray starts on its own surface must not see itself. One plain cast when the nearest hit is
// someone else's, the full list only when it is the item's own.
std::optional<RaycastHit> RaycastPastItem(const Vector3& origin, const Vector3& direction, float maxDistance,
                                          int layerMask, const MultiBlock* own);
}  // namespace detail
