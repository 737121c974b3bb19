#pragma once
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Bullet's algebra is the same as ours component for component (q·v·q⁻¹, cross products), so
// values cross over unchanged; handedness only matters to whoever draws them.
namespace detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(float(v.x()), float(v.y()), float(v.z())); }
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion{float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}

}  // namespace detail
