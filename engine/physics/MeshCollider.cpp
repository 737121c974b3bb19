/*
 * Builds a Bullet shape from a mesh, either a convex hull or a triangle mesh, and supplies a box
 * mass model and an exact ray test for hulls. BuildShape and MassModel work on scaled points. The
 * ray test works in unscaled local space on face planes that HullPlanes computes at the first
 * query and caches until the mesh is replaced.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/MassProperties.h"

namespace {

// A triangle mesh shape with the arrays it reads, kept together.
struct TriangleMeshHolder {
    // Bullet's array keeps raw pointers into these two vectors, and the shape keeps one to the
    // array. Members are destroyed in reverse order, so the shape goes first and the buffers last;
    // keep this order.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// A hull needs only points, so its triangles are not looked at. Otherwise each index is checked,
// as Bullet reads vertices through them unchecked: with 4 vertices only 0 to 3 pass, and 7 indices
// fail as an incomplete triangle.
bool ValidMesh(const CollisionMesh* mesh, bool convex) {
    if (!mesh || mesh->vertices.empty()) return false;
    if (convex) return true;
    if (mesh->triangles.size() < 3 || mesh->triangles.size() % 3 != 0) return false;
    const int n = static_cast<int>(mesh->vertices.size());
    for (int i : mesh->triangles)
        if (i < 0 || i >= n) return false;
    return true;
}

}  // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    // The planes depend on the mesh alone, not on scale or the convex flag, so this is the only
    // setter that drops them.
    planes_.reset();
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    // An unusable mesh gives a null shape, which callers must expect.
    if (!ValidMesh(mesh_.get(), convex_)) return nullptr;
    if (convex_) {
        std::vector<float> points;
        points.reserve(mesh_->vertices.size() * 3);
        Vector3 lo = Vector3::positiveInfinity, hi = Vector3::negativeInfinity;
        for (const Vector3& v : mesh_->vertices) {
            const Vector3 p = Vector3::Scale(v, scale);
            points.insert(points.end(), {p.x, p.y, p.z});
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        // Bullet wraps a hull in its margin; shrink the points by that margin so the collider stands
        // where the mesh is instead of 4 cm proud of it.
        const Vector3 extent = hi - lo;
        // A quarter of the thinnest side caps the margin so thin meshes are not eaten up: a side
        // of 0.1 asks for 0.025, a unit cube for 0.04. A flat mesh gives 0 and skips the hull
        // computation.
        const float wanted = std::min(0.04f, 0.25f * std::min({extent.x, extent.y, extent.z}));
        btConvexHullComputer computer;
        const btScalar shrunk = wanted > 0.0f ? computer.compute(points.data(), 3 * int(sizeof(float)),
                                                                 int(mesh_->vertices.size()), wanted, wanted)
                                              : btScalar(-1);
        auto hull = std::make_shared<btConvexHullShape>();
        if (shrunk > 0 && computer.vertices.size() >= 4) {
            for (int i = 0; i < computer.vertices.size(); ++i) hull->addPoint(computer.vertices[i], false);
            // The margin is the amount compute reports as really taken off, which can be less than
            // was asked for, so that hull and margin add up to the mesh's size.
            hull->setMargin(shrunk);
        } else {
            for (size_t i = 0; i < points.size(); i += 3) hull->addPoint(btVector3(points[i], points[i + 1], points[i + 2]), false);
            hull->setMargin(0.001f);  // flat or tiny hulls: keep them their own size
        }
        // The points were added with the bounds update switched off, so the box is computed once
        // here.
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return hull;
    }
    auto holder = std::make_shared<TriangleMeshHolder>();
    holder->vertices.reserve(mesh_->vertices.size() * 3);
    for (const Vector3& v : mesh_->vertices) {
        holder->vertices.push_back(v.x * scale.x);
        holder->vertices.push_back(v.y * scale.y);
        holder->vertices.push_back(v.z * scale.z);
    }
    holder->indices = mesh_->triangles;
    holder->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(holder->indices.size() / 3), holder->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh_->vertices.size()), holder->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    holder->shape = std::make_unique<btBvhTriangleMeshShape>(holder->array.get(), true);
    // The returned pointer addresses the shape but shares ownership of the whole holder, so the
    // buffers live as long as anyone keeps the shape.
    return std::shared_ptr<btCollisionShape>(holder, holder->shape.get());
}

detail::MassElement MeshCollider::MassModel(const Vector3& scale) const {
    // The hull's bounding box stands in for the hull.
    if (!mesh_ || mesh_->vertices.empty()) return detail::BoxElement(Vector3::zero, Quaternion::identity, Vector3::zero);
    Vector3 lo = Vector3::Scale(mesh_->vertices[0], scale), hi = lo;
    for (const Vector3& v : mesh_->vertices) {
        // Scaling comes before Min and Max, so a negative scale still leaves lo below hi. For x
        // from -1 to 3 at scale 2, the box runs from -2 to 6: centre 2, size 8.
        const Vector3 s = Vector3::Scale(v, scale);
        lo = Vector3::Min(lo, s);
        hi = Vector3::Max(hi, s);
    }
    return detail::BoxElement((lo + hi) * 0.5f, Quaternion::identity, hi - lo);
}

// Requires a non-null mesh_, which RaycastLocal checks. An empty result is cached too, so a flat
// mesh is not computed again at each ray.
const std::vector<MeshCollider::HullPlane>& MeshCollider::HullPlanes() const {
    if (planes_) return *planes_;
    auto planes = std::make_shared<std::vector<HullPlane>>();
    std::vector<float> points;
    for (const Vector3& v : mesh_->vertices) points.insert(points.end(), {v.x, v.y, v.z});
    btConvexHullComputer hull;
    if (mesh_->vertices.size() >= 4 &&
        hull.compute(points.data(), 3 * int(sizeof(float)), int(mesh_->vertices.size()), 0, 0) >= 0 &&
        hull.faces.size() >= 4) {
        Vector3 centroid;
        for (int i = 0; i < hull.vertices.size(); ++i) centroid += detail::FromBt(hull.vertices[i]);
        centroid /= float(hull.vertices.size());
        for (int f = 0; f < hull.faces.size(); ++f) {
            // Newell's normal of the face polygon, turned away from the centroid.
            const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
            const btConvexHullComputer::Edge* e = first;
            Vector3 n, onFace;
            int count = 0;
            // Walks the face's edges until it is back at the first; count limits the walk and also
            // serves to average the corners.
            do {
                const Vector3 p = detail::FromBt(hull.vertices[e->getSourceVertex()]);
                const Vector3 q = detail::FromBt(hull.vertices[e->getTargetVertex()]);
                // Summed over the edges, this gives a normal twice the face's area long. The unit
                // square (0,0), (1,0), (1,1), (0,1) in the XY plane sums to (0,0,2).
                n += Vector3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
                onFace += p;
                ++count;
                e = e->getNextEdgeOfFace();
            } while (e != first && count < 1024);
            onFace /= float(count);
            n = n.normalized();
            // A face without area has no direction and adds no plane.
            if (n.sqrMagnitude() == 0.0f) continue;
            if (Vector3::Dot(n, onFace - centroid) < 0.0f) n = -n;
            planes->push_back({n, Vector3::Dot(n, onFace)});
        }
    }
    planes_ = std::move(planes);
    return *planes_;
}

Collider::ExactHit MeshCollider::RaycastLocal(const Vector3& a, const Vector3& b, float& t, Vector3& normal) const {
    // Only hulls need it: Bullet's triangle-mesh ray test is exact already.
    if (!convex_ || !mesh_) return ExactHit::NoExactTest;
    const std::vector<HullPlane>& planes = HullPlanes();
    if (planes.empty()) return ExactHit::NoExactTest;  // flat or degenerate hull
    // Clip the segment against every face's half-space; the last plane it enters through is the hit.
    const Vector3 d = b - a;
    float enter = 0.0f, exit = 1.0f;
    const HullPlane* entered = nullptr;
    for (const HullPlane& plane : planes) {
        const float dist = Vector3::Dot(plane.normal, a) - plane.offset;  // > 0: outside this face
        const float along = Vector3::Dot(plane.normal, d);
        // Parallel to the face: outside it the segment can never get in, inside it this face sets
        // no limit.
        if (std::fabs(along) < 1e-12f) {
            if (dist > 0.0f) return ExactHit::Miss;
            continue;
        }
        // For a cube of half size 0.5 and a segment from x = -2 to 2, the -X face has dist 1.5 and
        // along -4, so enter is 0.375; the +X face has dist -2.5 and along 4, so exit is 0.625.
        // The hit is at t = 0.375, x = -0.5.
        const float at = -dist / along;
        if (along < 0.0f) {
            // Strictly greater, so a segment starting exactly on a face does not count as entering
            // through it.
            if (at > enter) {
                enter = at;
                entered = &plane;
            }
        } else {
            exit = std::min(exit, at);
        }
        if (enter > exit) return ExactHit::Miss;
    }
    if (!entered) return ExactHit::Miss;  // starts inside
    // t and normal are written only on a hit; ExactRaycast turns the normal to world space.
    t = enter;
    normal = entered->normal;
    return ExactHit::Hit;
}
