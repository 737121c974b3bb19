#pragma once
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

namespace detail {
// The axis-aligned box around a local box carried by an affine matrix.
inline Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    // Each world extent is the sum of the absolute matrix entries times the local extents.
    Vector3 we;
    for (int row = 0; row < 3; ++row)
        we[row] = Mathf::Abs(m(row, 0)) * e.x + Mathf::Abs(m(row, 1)) * e.y + Mathf::Abs(m(row, 2)) * e.z;
    Bounds b;
    b.center = c;
    b.extents = we;
    return b;
}
}  // namespace detail
