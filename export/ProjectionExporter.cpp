/*
 * Turns mesh triangles into 2D line segments for a derived writer that supplies the output format.
 * WriteMesh places the vertices in world space, gathers the faces at each edge and tests each edge
 * against the view's eye and the crease angle. Edges that pass go through DrawSegment, which
 * narrows the segment plane by plane, projects what is left and hands it to the derived DrawLine.
 * The document opens with the first mesh, or in Dispose when there was none, and one flag shared
 * by both keeps it from opening twice.
 */
#include "export/ProjectionExporter.h"

#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// Holds coordinates as Bits returns them, so equality is bitwise: positions that differ in the
// last bit stay separate vertices, while identical NaN patterns still match.
struct PositionKey {
    std::uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};

struct PositionKeyHash {
    std::size_t operator()(const PositionKey& k) const noexcept {
        // The hash only picks a bucket and PositionKey equality decides the match, so a collision
        // costs time but never welds two vertices.
        std::uint64_t h = (std::uint64_t{k.x} * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t{k.y} * 0xC2B2AE3D27D4EB4Full);
        h ^= std::uint64_t{k.z} * 0x165667B19E3779F9ull;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

// Exact comparison: -0 equals 0.
std::uint32_t Bits(float v) { return v == 0.0f ? 0u : std::bit_cast<std::uint32_t>(v); }

// The faces meeting at one edge, in order of first appearance.
struct EdgeFaces {
    std::uint64_t key;  // lower vertex in the low 32 bits, higher in the high 32 bits
    std::int64_t first;
    std::int64_t second = -1;  // -1: one face so far
    bool many = false;         // three or more faces
};

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

ProjectionExporter::ProjectionExporter(const ExportOptions& options, std::shared_ptr<const ProjectionView> view,
                                       double creaseAngle)
    : MeshExportWriter(options), view_(std::move(view)), creaseAngle_(creaseAngle) {}

// A NaN distance also compares false and so counts as not in front.
bool ProjectionExporter::IsInFront(const Vector3& p, const Ray& plane) {
    return Vector3::Dot(p - plane.origin, plane.direction) > 0.0f;
}

// Divides the distance from a to the plane by the distance a..b covers along the normal: with a 1
// behind and b 3 in front, 1 / 4 gives 0.25.
float ProjectionExporter::PlaneCrossing(const Vector3& a, const Vector3& b, const Ray& plane) {
    const float along = Vector3::Dot(b - a, plane.direction);
    if (along == 0.0f) return std::numeric_limits<float>::infinity();
    return Vector3::Dot(plane.origin - a, plane.direction) / along;
}

void ProjectionExporter::ClipToPlane(const Vector3& a, const Vector3& b, const Ray& plane, float& tmin, float& tmax) {
    const bool ina = IsInFront(a, plane), inb = IsInFront(b, plane);
    // With both ends out, the range is set to 1..0, which DrawSegment reads as empty.
    if (!ina && !inb) {
        tmin = 1.0f;
        tmax = 0.0f;
    } else if (ina != inb) {
        const float t = PlaneCrossing(a, b, plane);
        // The end in front stays and the other moves to the crossing: a in front with a crossing
        // at 0.25 lowers tmax to 0.25. Using min and max keeps tighter cuts from earlier planes.
        if (ina)
            tmax = std::min(tmax, t);
        else
            tmin = std::max(tmin, t);
    }
}

void ProjectionExporter::DrawSegment(const Vector3& a, const Vector3& b) {
    float tmin = 0.0f, tmax = 1.0f;
    for (const Ray& plane : view_->ClipPlanes()) {
        ClipToPlane(a, b, plane, tmin, tmax);
        // Leaves before the next plane is tried, so an emptied range is not worked on further; a
        // segment cut down to a single point is dropped too.
        if (tmax <= tmin) return;
    }
    // The cut is made in world space before projecting, because under a perspective view the
    // parameter does not carry over linearly to the page.
    const Vector3 pa = view_->Project(a + (b - a) * tmin);
    const Vector3 pb = view_->Project(a + (b - a) * tmax);
    DrawLine({pa.x, pa.y}, {pb.x, pb.y});
    ++lineCount_;
}

void ProjectionExporter::WriteMesh(ExportMesh mesh) {
    // The opening waits until here because a virtual call in the base constructor could not reach
    // the derived BeginDocument.
    if (!started_) {
        started_ = true;
        BeginDocument();
    }
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<int> indices = mesh.Triangles();
    const std::size_t n = static_cast<std::size_t>(mesh.VertexCount());
    const Matrix4x4& matrix = mesh.Matrix();

    std::vector<Vector3> world(n);
    // Maps each vertex to the first one at the same position. If vertices 0 and 3 coincide,
    // remap[3] is 0, and triangles using either one share their edges.
    std::vector<std::int64_t> remap(n);
    {
        std::unordered_map<PositionKey, std::size_t, PositionKeyHash> first;
        first.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Vector3& v = vertices[i];
            const auto [it, added] = first.try_emplace(PositionKey{Bits(v.x), Bits(v.y), Bits(v.z)}, i);
            if (added) {
                world[i] = matrix.MultiplyPoint(v);
                remap[i] = static_cast<std::int64_t>(i);
            } else {
                world[i] = world[it->second];
                remap[i] = static_cast<std::int64_t>(it->second);
            }
        }
    }

    const std::size_t triangles = indices.size() / 3;
    std::vector<Vector3> normal(triangles);
    std::vector<bool> backFacing(triangles);
    // Edges stay in a vector and the map holds only positions in it, so lines come out in order of
    // first appearance and not in hash order.
    std::vector<EdgeFaces> edges;
    std::unordered_map<std::uint64_t, std::size_t> edgeAt;
    // A closed mesh has three edges for every two triangles, as a cube has 18 for 12; open meshes
    // can have more and the containers then grow.
    edges.reserve(triangles * 3 / 2 + 3);
    edgeAt.reserve(triangles * 3 / 2 + 3);
    const Vector3 eye = view_->Eye();
    for (std::size_t t = 0; t < triangles; ++t) {
        const int* corner = &indices[3 * t];
        // A negative index becomes a huge one in the cast, so at() throws for it as well; the
        // unchecked remap lookups below rely on this.
        const Vector3 p0 = world.at(static_cast<std::size_t>(corner[0]));
        const Vector3 p1 = world.at(static_cast<std::size_t>(corner[1]));
        const Vector3 p2 = world.at(static_cast<std::size_t>(corner[2]));
        normal[t] = Cross(p1 - p0, p2 - p1);
        // An eye exactly in the face's plane counts as facing away. Only the sign matters, so the
        // normal needs no unit length.
        backFacing[t] = !IsInFront(eye, Ray(p0, normal[t]));
        for (int k = 0; k < 3; ++k) {
            const auto u = static_cast<std::uint64_t>(remap[static_cast<std::size_t>(corner[k])]);
            const auto v = static_cast<std::uint64_t>(remap[static_cast<std::size_t>(corner[(k + 1) % 3])]);
            // Ordering the two vertices makes the key independent of winding: 2 to 5 and 5 to 2
            // both give 2 in the low half and 5 in the high half.
            const std::uint64_t key = std::min(u, v) | (std::max(u, v) << 32);
            const auto [it, added] = edgeAt.try_emplace(key, edges.size());
            if (added) {
                edges.push_back({key, static_cast<std::int64_t>(t)});
                continue;
            }
            EdgeFaces& e = edges[it->second];
            // A second face 0 (a degenerate first triangle meeting itself) still reads as one face, as
            // the packed 16-bit form of this table always did.
            if (e.second < 0) {
                if (t != 0) e.second = static_cast<std::int64_t>(t);
            } else {
                e.many = true;
            }
        }
    }

    for (const EdgeFaces& e : edges) {
        // Edges with one face must be settled here, since second is then -1 and cannot index the
        // face arrays.
        bool feature = e.many || e.second < 0;
        if (!feature) {
            const auto f = static_cast<std::size_t>(e.first), g = static_cast<std::size_t>(e.second);
            // At a crease angle of 60, a cube's 90 degree edges are drawn, while the diagonal
            // splitting a flat side, at 0 degrees, is not.
            feature = backFacing[f] != backFacing[g] ||
                      static_cast<double>(Vector3::Angle(normal[f], normal[g])) >= creaseAngle_;
        }
        if (feature) DrawSegment(world[e.key & 0xFFFFFFFFull], world[e.key >> 32]);
    }
}

void ProjectionExporter::Dispose() {
    if (ended_) return;
    // Set before any output, so a second call does nothing even if ending the document throws.
    ended_ = true;
    if (!started_) {
        started_ = true;
        BeginDocument();
    }
    EndDocument();
}
