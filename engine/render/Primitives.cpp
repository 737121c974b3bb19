#include "engine/render/Primitives.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace {
// Adds the face of a box with outward normal n; `up` is the face's up as seen from outside.
void BoxFace(MeshBuilder& b, const Vector3& half, const Vector3& n, const Vector3& up) {
    // Seen from outside (looking along -n) right = Cross(n, up) in this engine's handedness.
    const Vector3 right = Vector3::Cross(n, up);
    const Vector3 c = Vector3::Scale(n, half);
    const Vector3 u = Vector3::Scale(right, half);
    const Vector3 v = Vector3::Scale(up, half);
    b.AddQuad(c - u - v, c - u + v, c + u + v, c + u - v);
}
}  // namespace

std::shared_ptr<Mesh> Primitives::Cube(const Vector3& size) {
    const Vector3 h = size * 0.5f;
    MeshBuilder b;
    BoxFace(b, h, Vector3::right, Vector3::up);
    BoxFace(b, h, Vector3::left, Vector3::up);
    BoxFace(b, h, Vector3::up, Vector3::forward);
    BoxFace(b, h, Vector3::down, Vector3::back);
    BoxFace(b, h, Vector3::forward, Vector3::up);
    BoxFace(b, h, Vector3::back, Vector3::up);
    return b.Build("Cube");
}

std::shared_ptr<Mesh> Primitives::Plane(float width, float depth, int segX, int segZ) {
    segX = std::max(segX, 1);
    segZ = std::max(segZ, 1);
    MeshBuilder b;
    for (int j = 0; j <= segZ; ++j)
        for (int i = 0; i <= segX; ++i) {
            const float u = float(i) / segX, v = float(j) / segZ;
            b.AddVertex({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, Vector3::up, {u, v});
        }
    const int row = segX + 1;
    for (int j = 0; j < segZ; ++j)
        for (int i = 0; i < segX; ++i) {
            // Seen from above, +X is right and +Z is up: (i,j) (i,j+1) (i+1,j+1) runs clockwise.
            const int bl = j * row + i, tl = bl + row, tr = tl + 1, br = bl + 1;
            b.AddTriangle(bl, tl, tr);
            b.AddTriangle(bl, tr, br);
        }
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Primitives::Quad(float width, float height) {
    const float w = width * 0.5f, h = height * 0.5f;
    MeshBuilder b;
    b.AddQuad({-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0});
    return b.Build("Quad");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    MeshBuilder b;
    // Sides: segments + 1 columns so the uv seam has its own vertices.
    for (int k = 0; k <= segments; ++k) {
        const float t = float(k) / segments, a = t * 2.0f * Mathf::PI;
        const Vector3 n(Mathf::Cos(a), 0.0f, Mathf::Sin(a));
        b.AddVertex(n * radius + Vector3(0, -h, 0), n, {t, 0});
        b.AddVertex(n * radius + Vector3(0, h, 0), n, {t, 1});
    }
    for (int k = 0; k < segments; ++k) {
        const int b0 = 2 * k, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        const Vector3 n = (b.position(b0) + b.position(b1)) * 0.5f - Vector3(0, -h, 0);
        b.AddTriangleFacing(b0, t0, t1, n);
        b.AddTriangleFacing(b0, t1, b1, n);
    }
    for (int side = -1; side <= 1; side += 2) {
        const Vector3 n(0.0f, float(side), 0.0f);
        const int centre = b.AddVertex({0, h * side, 0}, n, {0.5f, 0.5f});
        const int first = b.vertexCount();
        for (int k = 0; k < segments; ++k) {
            const float a = float(k) / segments * 2.0f * Mathf::PI;
            const float c = Mathf::Cos(a), s = Mathf::Sin(a);
            b.AddVertex({c * radius, h * side, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int k = 0; k < segments; ++k) b.AddTriangleFacing(centre, first + k, first + (k + 1) % segments, n);
    }
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int longitudeSegments, int latitudeSegments) {
    const int lon = std::max(longitudeSegments, 3), lat = std::max(latitudeSegments, 2);
    MeshBuilder b;
    for (int i = 0; i <= lat; ++i) {
        const float v = float(i) / lat, phi = (v - 0.5f) * Mathf::PI;
        for (int j = 0; j <= lon; ++j) {
            const float u = float(j) / lon, theta = u * 2.0f * Mathf::PI;
            const Vector3 n(Mathf::Cos(phi) * Mathf::Cos(theta), Mathf::Sin(phi), Mathf::Cos(phi) * Mathf::Sin(theta));
            b.AddVertex(n * radius, n, {u, v});
        }
    }
    const int row = lon + 1;
    for (int i = 0; i < lat; ++i)
        for (int j = 0; j < lon; ++j) {
            const int a = i * row + j, c = a + row, d = c + 1, e = a + 1;
            const Vector3 out = b.position(a) + b.position(c) + b.position(d) + b.position(e);
            // Pole rows collapse one triangle of each cell; AddTriangleFacing drops it.
            b.AddTriangleFacing(a, c, d, out);
            b.AddTriangleFacing(a, d, e, out);
        }
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> Primitives::Wedge(const Vector3& size) {
    const Vector3 h = size * 0.5f;
    MeshBuilder b;
    BoxFace(b, h, Vector3::down, Vector3::back);
    BoxFace(b, h, Vector3::forward, Vector3::up);
    // Slope from the low front edge (z = -h.z, y = -h.y) to the high back edge (z = +h.z, y = +h.y).
    // Seen from outside the slope, +X is right and up-the-slope is up.
    b.AddQuad({-h.x, -h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, -h.z});
    for (int side = -1; side <= 1; side += 2) {
        const float x = h.x * side;
        b.AddFlatTriangle({x, -h.y, -h.z}, {x, -h.y, h.z}, {x, h.y, h.z}, {float(side), 0, 0});
    }
    return b.Build("Wedge");
}
