/*
 * Builds, combines, inverts and takes apart 4x4 transforms. Storage is column by column, with the
 * translation in m[12] to m[14], and vectors are columns multiplied on the right. Most builders
 * start from a default matrix, equal to identity, and overwrite only the entries they need;
 * Perspective and the matrix product start from zero.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

const Matrix4x4 Matrix4x4::identity{};
const Matrix4x4 Matrix4x4::zero{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

Matrix4x4 Matrix4x4::Translate(const Vector3& p) {
    Matrix4x4 r;
    r.m[12] = p.x; r.m[13] = p.y; r.m[14] = p.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q0) {
    // The formulas below give a pure rotation only for a unit quaternion.
    const Quaternion q = q0.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // A quarter turn about z has zz = wz = 0.5, so this row becomes 0, -1, 0 and the x axis turns
    // onto y.
    r(0, 0) = 1 - 2 * (yy + zz); r(0, 1) = 2 * (xy - wz);     r(0, 2) = 2 * (xz + wy);
    r(1, 0) = 2 * (xy + wz);     r(1, 1) = 1 - 2 * (xx + zz); r(1, 2) = 2 * (yz - wx);
    r(2, 0) = 2 * (xz - wy);     r(2, 1) = 2 * (yz + wx);     r(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r.m[0] = s.x; r.m[5] = s.y; r.m[10] = s.z;
    return r;
}

// Equals Translate * Rotate * Scale without the full products: a point is scaled, then rotated,
// then moved. Scaling first means multiplying whole columns of the rotation, one factor per
// column.
Matrix4x4 Matrix4x4::TRS(const Vector3& p, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= s.x;
        r(row, 1) *= s.y;
        r(row, 2) *= s.z;
    }
    r.m[12] = p.x; r.m[13] = p.y; r.m[14] = p.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    // Cotangent of the half angle: a 90 degree field of view gives 1, and a narrower one magnifies
    // more.
    const float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r = zero;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Together with the next entry this maps z = -zNear to -1 and z = -zFar to +1 once divided by
    // w. The planes must differ.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Makes w equal to -z, so the later divide shrinks distant points; the view looks down -z.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starting from identity keeps w at 1, so there is no perspective. Each axis maps its range to
    // -1..1, and opposite limits must differ.
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    // Negative because the view looks down -z: z = -zNear lands on -1.
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// In a * b the right-hand matrix acts on a vector first, so the order of factors matters.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r = zero;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += (*this)(rr, k) * o(k, c);
            r(rr, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) r(rr, c) = (*this)(c, rr);
    return r;
}

// Expands along pairs of columns: b0 to b5 are the 2x2 determinants of the first two columns, b6
// to b11 those of the last two, and each is paired with the one using the other two rows.
float Matrix4x4::determinant() const {
    const float* a = m;
    const float b0 = a[0] * a[5] - a[1] * a[4], b1 = a[0] * a[6] - a[2] * a[4], b2 = a[0] * a[7] - a[3] * a[4];
    const float b3 = a[1] * a[6] - a[2] * a[5], b4 = a[1] * a[7] - a[3] * a[5], b5 = a[2] * a[7] - a[3] * a[6];
    const float b6 = a[8] * a[13] - a[9] * a[12], b7 = a[8] * a[14] - a[10] * a[12], b8 = a[8] * a[15] - a[11] * a[12];
    const float b9 = a[9] * a[14] - a[10] * a[13], b10 = a[9] * a[15] - a[11] * a[13], b11 = a[10] * a[15] - a[11] * a[14];
    return b0 * b11 - b1 * b10 + b2 * b9 + b3 * b8 - b4 * b7 + b5 * b6;
}

// Divides the matrix of cofactors, transposed, by the determinant. It uses the same twelve 2x2
// determinants as determinant(), so keep the two sets in step.
Matrix4x4 Matrix4x4::inverse() const {
    const float* a = m;
    const float b0 = a[0] * a[5] - a[1] * a[4], b1 = a[0] * a[6] - a[2] * a[4], b2 = a[0] * a[7] - a[3] * a[4];
    const float b3 = a[1] * a[6] - a[2] * a[5], b4 = a[1] * a[7] - a[3] * a[5], b5 = a[2] * a[7] - a[3] * a[6];
    const float b6 = a[8] * a[13] - a[9] * a[12], b7 = a[8] * a[14] - a[10] * a[12], b8 = a[8] * a[15] - a[11] * a[12];
    const float b9 = a[9] * a[14] - a[10] * a[13], b10 = a[9] * a[15] - a[11] * a[13], b11 = a[10] * a[15] - a[11] * a[14];
    const float det = b0 * b11 - b1 * b10 + b2 * b9 + b3 * b8 - b4 * b7 + b5 * b6;
    // A singular matrix yields zero, which is never a real inverse, so callers can recognise the
    // failure. Only an exact 0 is caught.
    if (det == 0.0f) return zero;
    const float inv = 1.0f / det;
    Matrix4x4 r;
    float* o = r.m;
    o[0] = (a[5] * b11 - a[6] * b10 + a[7] * b9) * inv;
    o[1] = (-a[1] * b11 + a[2] * b10 - a[3] * b9) * inv;
    o[2] = (a[13] * b5 - a[14] * b4 + a[15] * b3) * inv;
    o[3] = (-a[9] * b5 + a[10] * b4 - a[11] * b3) * inv;
    o[4] = (-a[4] * b11 + a[6] * b8 - a[7] * b7) * inv;
    o[5] = (a[0] * b11 - a[2] * b8 + a[3] * b7) * inv;
    o[6] = (-a[12] * b5 + a[14] * b2 - a[15] * b1) * inv;
    o[7] = (a[8] * b5 - a[10] * b2 + a[11] * b1) * inv;
    o[8] = (a[4] * b10 - a[5] * b8 + a[7] * b6) * inv;
    o[9] = (-a[0] * b10 + a[1] * b8 - a[3] * b6) * inv;
    o[10] = (a[12] * b4 - a[13] * b2 + a[15] * b0) * inv;
    o[11] = (-a[8] * b4 + a[9] * b2 - a[11] * b0) * inv;
    o[12] = (-a[4] * b9 + a[5] * b7 - a[6] * b6) * inv;
    o[13] = (a[0] * b9 - a[1] * b7 + a[2] * b6) * inv;
    o[14] = (-a[12] * b3 + a[13] * b1 - a[14] * b0) * inv;
    o[15] = (a[8] * b3 - a[9] * b1 + a[10] * b0) * inv;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 v = (*this) * Vector4(p, 1.0f);
    // Perspective matrices produce w other than 1 and need this divide. When w is 0 the
    // coordinates are returned undivided.
    const float w = v.w != 0.0f ? 1.0f / v.w : 1.0f;
    return {v.x * w, v.y * w, v.z * w};
}

// Measures the lengths of the first three columns, so signs are lost: a scale of -2 reads as 2.
Vector3 Matrix4x4::lossyScale() const {
    return {Vector3(m[0], m[1], m[2]).magnitude(), Vector3(m[4], m[5], m[6]).magnitude(),
            Vector3(m[8], m[9], m[10]).magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    // Columns 2 and 1 are where the z and y axes end up. The x column is not consulted, so a
    // mirrored x axis does not show in the result.
    const Vector3 f = Vector3(m[8], m[9], m[10]);
    const Vector3 u = Vector3(m[4], m[5], m[6]);
    return Quaternion::LookRotation(f, u);
}

// Exact comparison: a matrix that differs from identity only by rounding returns false.
bool Matrix4x4::isIdentity() const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != identity.m[i]) return false;
    return true;
}
