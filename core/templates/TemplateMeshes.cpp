/*
 * Turns a PartShape and a size into a render mesh (Build) or into the points of a convex collider
 * (HullPoints). Corner and Inner are described once as unit polyhedra and used by both, so their
 * mesh and hull agree; the other shapes start from engine primitives and get their hull from cube
 * corners or rings. Unit corners run from -1 to 1, so they are scaled by half the size, whereas
 * the primitive cylinder and sphere are one unit across and take the full size.
 */
#include "core/templates/TemplateMeshes.h"

#include <array>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Primitives.h"

namespace {

struct Polyhedron {
    std::vector<Vector3> corners;             // unit shape in [-1, 1]^3
    std::vector<std::vector<int>> faces;      // corner indices, any winding
};

// Corner indices of the unit cube: bit 0 = +X, bit 1 = +Y, bit 2 = +Z.
Vector3 CubeCorner(int bits) {
    // For example 5 is binary 101, so X and Z are positive and Y negative: (1, -1, 1).
    return {bits & 1 ? 1.f : -1.f, bits & 2 ? 1.f : -1.f, bits & 4 ? 1.f : -1.f};
}

Polyhedron CornerShape() {
    // Full square bottom, apex above the (+X, +Z) corner.
    Polyhedron p;
    // The bottom is listed around its edge (0, 1, 5, 4) rather than in numeric order, because
    // BuildPolyhedron fans each face from its first corner. Index 4 in the faces is the apex, cube
    // corner 7.
    p.corners = {CubeCorner(0), CubeCorner(1), CubeCorner(5), CubeCorner(4), CubeCorner(7)};
    p.faces = {{0, 1, 2, 3}, {1, 2, 4}, {3, 2, 4}, {0, 1, 4}, {0, 3, 4}};
    return p;
}

Polyhedron InnerShape() {
    // The unit cube without its (-X, +Y, -Z) corner (bits 010 = 2).
    Polyhedron p;
    p.corners = {CubeCorner(0), CubeCorner(1), CubeCorner(3), CubeCorner(4),
                 CubeCorner(5), CubeCorner(6), CubeCorner(7)};
    // 0:(-,-,-) 1:(+,-,-) 2:(+,+,-) 3:(-,-,+) 4:(+,-,+) 5:(-,+,+) 6:(+,+,+)
    p.faces = {
        {0, 1, 4, 3},  // bottom
        {1, 2, 6, 4},  // +X
        {3, 4, 6, 5},  // +Z
        {2, 6, 5},     // what is left of the top
        {0, 3, 5},     // what is left of -X
        {0, 1, 2},     // what is left of -Z
        {0, 5, 2},     // the cut
    };
    return p;
}

std::shared_ptr<Mesh> BuildPolyhedron(const Polyhedron& p, const Vector3& size, const char* name) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    v.reserve(p.corners.size());
    Vector3 centre;
    for (const Vector3& c : p.corners) {
        v.push_back(Vector3::Scale(c, h));
        centre = centre + v.back();
    }
    // The average of the corners lies inside a convex shape, which makes it a reference point for
    // telling outside from inside. A concave shape could break this.
    centre = centre / float(v.size());
    MeshBuilder b;
    for (const auto& face : p.faces) {
        Vector3 faceCentre;
        for (int i : face) faceCentre = faceCentre + v[size_t(i)];
        faceCentre = faceCentre / float(face.size());
        // Points from the middle of the shape through the face; it is passed along with each
        // triangle so that the face lists need no consistent winding.
        const Vector3 outward = faceCentre - centre;
        // Splits the face into a fan around its first corner: {0, 1, 4, 3} gives the triangles (0,
        // 1, 4) and (0, 4, 3), and a three-cornered face gives one.
        for (size_t i = 1; i + 1 < face.size(); ++i) {
            b.AddFlatTriangle(v[size_t(face[0])], v[size_t(face[i])], v[size_t(face[i + 1])], outward);
        }
    }
    return b.Build(name);
}

std::vector<Vector3> Scaled(const std::vector<Vector3>& unit, const Vector3& size) {
    std::vector<Vector3> out;
    out.reserve(unit.size());
    for (const Vector3& c : unit) out.push_back(Vector3::Scale(c, size * 0.5f));
    return out;
}

std::vector<Vector3> BoxCorners() {
    std::vector<Vector3> out;
    for (int bits = 0; bits < 8; ++bits) out.push_back(CubeCorner(bits));
    return out;
}

// Points on a circle of radius 1 at height y. The last one stops a step short of the first, so
// none is doubled: 16 segments are 22.5 degrees apart.
std::vector<Vector3> Ring(int segments, float y) {
    std::vector<Vector3> out;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * Mathf::PI * float(i) / float(segments);
        out.push_back({Mathf::Cos(a), y, Mathf::Sin(a)});
    }
    return out;
}

}  // namespace

std::shared_ptr<Mesh> TemplateMeshes::Build(PartShape shape, const Vector3& size) {
    switch (shape) {
        case PartShape::Box: return Primitives::Cube(size);
        case PartShape::Wedge: return Primitives::Wedge(size);
        case PartShape::Corner: return BuildPolyhedron(CornerShape(), size, "Corner");
        case PartShape::Inner: return BuildPolyhedron(InnerShape(), size, "Inner");
        case PartShape::Cylinder: {
            // Unit cylinder stretched to the size, so flat (wheels) and long (pipes) both fit.
            auto mesh = Primitives::Cylinder(0.5f, 1.0f, 20);
            std::vector<Vector3> v = mesh->vertices();
            for (Vector3& p : v) p = Vector3::Scale(p, size);
            std::vector<Vector3> n = mesh->normals();
            // Normals scale by the inverse of the size, or they would lean the wrong way on a
            // stretched cylinder. With size (2, 1, 1) the normal (0.71, 0, 0.71) becomes (0.35, 0,
            // 0.71), normalized to (0.45, 0, 0.89). The lower limit avoids a division by zero for
            // a flat size.
            for (Vector3& d : n) {
                d = Vector3(d.x / Mathf::Max(size.x, 1e-4f), d.y / Mathf::Max(size.y, 1e-4f),
                            d.z / Mathf::Max(size.z, 1e-4f)).normalized();
            }
            mesh->SetVertices(std::move(v));
            mesh->SetNormals(std::move(n));
            mesh->RecalculateBounds();
            return mesh;
        }
        case PartShape::Sphere: {
            auto mesh = Primitives::Sphere(0.5f, 16, 10);
            std::vector<Vector3> v = mesh->vertices();
            for (Vector3& p : v) p = Vector3::Scale(p, size);
            mesh->SetVertices(std::move(v));
            mesh->RecalculateBounds();
            return mesh;
        }
        case PartShape::Quad: return Primitives::Quad(size.x, size.y);
    }
    return Primitives::Cube(size);
}

std::vector<Vector3> TemplateMeshes::HullPoints(PartShape shape, const Vector3& size) {
    switch (shape) {
        case PartShape::Box:
        // A quad's mesh ignores size.z, but its hull is a full box whose thickness is size.z.
        case PartShape::Quad: return Scaled(BoxCorners(), size);
        case PartShape::Wedge:
            // Corners 2 and 3, the top edge at -Z, are left out; what remains is the ramp rising
            // towards +Z.
            return Scaled({CubeCorner(0), CubeCorner(1), CubeCorner(4), CubeCorner(5), CubeCorner(6), CubeCorner(7)},
                          size);
        case PartShape::Corner: return Scaled(CornerShape().corners, size);
        case PartShape::Inner: return Scaled(InnerShape().corners, size);
        case PartShape::Cylinder:
        case PartShape::Sphere: {
            // Two rings of 16 make the 32 cap points of a cylinder; for a sphere they are replaced
            // by 18 points below.
            std::vector<Vector3> unit = Ring(16, -1);
            for (const Vector3& p : Ring(16, 1)) unit.push_back(p);
            if (shape == PartShape::Sphere) {
                // A sphere's hull: the equator and both poles.
                unit = Ring(16, 0);
                unit.push_back({0, 1, 0});
                unit.push_back({0, -1, 0});
            }
            return Scaled(unit, size);
        }
    }
    return Scaled(BoxCorners(), size);
}
