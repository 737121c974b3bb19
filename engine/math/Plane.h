/*
 * Models an infinite plane as a unit normal and a signed offset. The constructors normalise the
 * normal they are given, and the distance results count as true lengths only because of that. The
 * side and closest-point queries go through GetDistanceToPoint, which is positive on the side the
 * normal points to.
 */
#pragma once
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

// Points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vector3 normal = Vector3::up;
    float distance = 0.0f;

    Plane() = default;
    // d is stored unscaled, so it must already suit the unit normal: n = (0, 2, 0) with d = -4
    // gives the plane y = 4, not y = 2.
    Plane(const Vector3& n, float d) : normal(n.normalized()), distance(d) {}
    Plane(const Vector3& n, const Vector3& point) { SetNormalAndPosition(n, point); }
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

    void SetNormalAndPosition(const Vector3& n, const Vector3& point) {
        normal = n.normalized();
        distance = -Vector3::Dot(normal, point);
    }
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
        // The winding sets the facing: a = (0, 0, 0), b = (0, 0, 1), c = (1, 0, 0) gives normal
        // (0, 1, 0). Collinear points give a zero normal.
        normal = Vector3::Cross(b - a, c - a).normalized();
        distance = -Vector3::Dot(normal, a);
    }
    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
    // A point exactly on the plane counts as the negative side.
    bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(const Vector3& p) const { return p - normal * GetDistanceToPoint(p); }
    Plane flipped() const { return Plane(-normal, -distance); }
    // True when the ray meets the plane in front of its origin; enter is the distance (negative when behind,
    // 0 when parallel).
    bool Raycast(const Ray& ray, float& enter) const {
        const float vdot = Vector3::Dot(ray.direction, normal);
        const float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (Mathf::Approximately(vdot, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0.0f;
    }
};
