/*
 * Defines the rotation type used by the matrix and random code, with a default value of identity.
 * Constructors and the product store components as they come, without normalising, while
 * comparison, Angle and rotating a vector assume unit length. The Set methods simply overwrite the
 * object with the result of the matching static builder.
 */
#pragma once
#include <cmath>

#include "engine/math/Vector3.h"

// Rotation (x, y, z, w). `a * b` applies b first, then a. Euler angles are degrees, applied Z, then X, then Y.
struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    // There is no range check: any index other than 0, 1 or 2 reaches w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& q);
    static Quaternion Normalize(const Quaternion& q);
    // For unit quaternions this is the cosine of half the angle between them, and negative when
    // the two lie on opposite signs of the double cover.
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    // Each angle in [0, 360).
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& deg) { *this = Euler(deg); }
    Quaternion normalized() const { return Normalize(*this); }
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    void SetLookRotation(const Vector3& forward, const Vector3& up = Vector3::up) { *this = LookRotation(forward, up); }
    void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }

    // Not commutative. Long chains of products drift from unit length through rounding, so
    // normalise them now and then.
    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(const Vector3& v) const;
    // Tolerates about 0.16 degrees of difference. It needs unit inputs: an all-zero quaternion
    // does not even equal itself.
    bool operator==(const Quaternion& o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }  // q and -q are one rotation
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
    // Unlike ==, this tells q from -q.
    bool ExactlyEquals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// Defined after the struct because a constexpr object needs a complete type.
inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};
