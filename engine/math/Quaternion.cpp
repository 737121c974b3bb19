/*
 * Builds rotations from angles, axes and directions, blends them, and reads them back as Euler
 * angles or angle and axis. Most of the builders end in AngleAxis or in a matrix turned into a
 * quaternion, and degenerate directions fall back to identity. The blends share one path: the
 * clamped forms limit t and call the unclamped ones, which flip one input onto the short way round
 * and normalise the result. Angles are degrees at the interface and radians inside.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace {

// Rotation matrix rows of a unit quaternion.
void ToMatrix(const Quaternion& q, float m[3][3]) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    m[0][0] = 1 - 2 * (yy + zz); m[0][1] = 2 * (xy - wz);     m[0][2] = 2 * (xz + wy);
    m[1][0] = 2 * (xy + wz);     m[1][1] = 1 - 2 * (xx + zz); m[1][2] = 2 * (yz - wx);
    m[2][0] = 2 * (xz - wy);     m[2][1] = 2 * (yz + wx);     m[2][2] = 1 - 2 * (xx + yy);
}

// Expects a pure rotation; scale in m is not removed first. Each branch takes its square root for
// a component that is well away from zero, so the divisions by s stay stable.
Quaternion FromMatrix(const float m[3][3]) {
    Quaternion q;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f) {
        // The trace of a rotation is 4w² - 1, so s is 1 / (4w). In the other branches s is four
        // times the component being solved for.
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q.w = 0.25f / s;
        q.x = (m[2][1] - m[1][2]) * s;
        q.y = (m[0][2] - m[2][0]) * s;
        q.z = (m[1][0] - m[0][1]) * s;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const float s = 2.0f * std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]);
        q.w = (m[2][1] - m[1][2]) / s;
        q.x = 0.25f * s;
        q.y = (m[0][1] + m[1][0]) / s;
        q.z = (m[0][2] + m[2][0]) / s;
    } else if (m[1][1] > m[2][2]) {
        const float s = 2.0f * std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]);
        q.w = (m[0][2] - m[2][0]) / s;
        q.x = (m[0][1] + m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (m[1][2] + m[2][1]) / s;
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]);
        q.w = (m[1][0] - m[0][1]) / s;
        q.x = (m[0][2] + m[2][0]) / s;
        q.y = (m[1][2] + m[2][1]) / s;
        q.z = 0.25f * s;
    }
    return Quaternion::Normalize(q);
}

// fmod keeps the sign of its input, so -390 becomes -30 and then 330.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;  // fmod of a tiny negative can round up to 360
    return r;
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f, hz = zDeg * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
    const Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
    const Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
    // The rightmost factor acts first, giving Z, X, Y. eulerAngles relies on this same order, so
    // the two must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    // normalized() returns exactly zero for a very short axis, so the exact comparison is enough.
    if (n.sqrMagnitude() == 0.0f) return identity;
    const float h = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity;
    // Up cross forward is right in these axes: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        // Up parallel to forward: pick any perpendicular right.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up : Vector3::right, f).normalized();
    }
    const Vector3 u = Vector3::Cross(f, r);
    // The columns are the images of the X, Y and Z axes, so the result turns Vector3::forward onto
    // f.
    const float m[3][3] = {{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}};
    return FromMatrix(m);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    const float d = Mathf::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
    if (d > 1.0f - 1e-7f) return identity;
    // For opposite vectors the cross product vanishes, and a half turn about any perpendicular
    // axis will do. Crossing with right fails when a lies along X, hence the second try with up.
    if (d < -1.0f + 1e-7f) {
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    return AngleAxis(std::acos(d) * Mathf::Rad2Deg, Vector3::Cross(a, b));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n == 0.0f) return identity;
    // Dividing by the squared length also inverts quaternions that are not unit; for a unit one
    // this is just the conjugate.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float m = std::sqrt(Dot(q, q));
    if (std::isinf(m) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)) {
        // Components near the float limit square to infinity; scaled down first they still give a unit.
        const float s = std::max({std::fabs(q.x), std::fabs(q.y), std::fabs(q.z), std::fabs(q.w)});
        // Recurses once at most: the largest component is now 1 in size, so the length lies
        // between 1 and 2.
        return Normalize({q.x / s, q.y / s, q.z / s, q.w / s});
    }
    if (m < 1e-6f) return identity;
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign is dropped and the result stays within 180
    // degrees.
    const float d = std::fabs(Dot(a, b));
    // Rotations less than about 0.16 degrees apart read as 0, which makes RotateTowards finish on
    // its target.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return 2.0f * std::acos(Mathf::Min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    float d = Dot(a, b);
    if (d < 0.0f) {  // take the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near-equal inputs would make sin(theta) a tiny divisor, and a straight blend is almost the
    // same there.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    const float theta = std::acos(Mathf::Min(d, 1.0f));
    const float s = std::sin(theta);
    // theta is half the rotation angle. Halfway from identity to a 120 degree turn, theta is 60
    // degrees, both weights are 0.577 and w comes out as 0.866, a 60 degree turn.
    const float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3. A negative maxDegrees is not clamped and
    // turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    float m[3][3];
    ToMatrix(normalized(), m);
    // R = Ry * Rx * Rz, so m[1][2] = -sin(x).
    const float sx = Mathf::Clamp(-m[1][2], -1.0f, 1.0f);
    float ex, ey, ez;
    // asin keeps x within 90 degrees of zero, so cos(x) is positive and cancels out of both atan2
    // pairs. Near the poles it vanishes and they carry no information.
    if (std::fabs(sx) < 0.999999f) {
        ex = std::asin(sx);
        ey = std::atan2(m[0][2], m[2][2]);
        ez = std::atan2(m[1][0], m[1][1]);
    } else {
        // Gimbal lock: fold Z into Y.
        ex = sx > 0.0f ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        // With x at +90 degrees the matrix depends only on y - z, at -90 only on y + z, hence the
        // changed sign.
        ey = sx > 0.0f ? std::atan2(m[0][1], m[0][0]) : std::atan2(-m[0][1], m[0][0]);
        ez = 0.0f;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion q = normalized();
    const float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    // The sign of w is kept, so the angle runs from 0 to 360 and can describe the long way round.
    angleDeg = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    const float s = std::sqrt(1.0f - w * w);
    // s is the length of the vector part. With almost no turn the axis is arbitrary, and right
    // avoids dividing by zero.
    axis = s < 1e-6f ? Vector3::right : Vector3(q.x / s, q.y / s, q.z / s);
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
    const Vector3 u(x, y, z);
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}
