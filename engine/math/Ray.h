/*
 * Describes a half-line whose direction the constructor normalises, so GetPoint's distance is a
 * true length.
 */
#pragma once
#include "engine/math/Vector3.h"

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;  // always normalised

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
