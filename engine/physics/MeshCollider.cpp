#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/MassProperties.h"

namespace {

// A triangle mesh shape with the arrays it reads, kept together.
struct TriangleMeshHolder {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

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
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

std::shared_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    if (!ValidMesh(mesh_.get(), convex_)) return nullptr;
    if (convex_) {
        auto hull = std::make_shared<btConvexHullShape>();
        for (const Vector3& v : mesh_->vertices) hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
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
    return std::shared_ptr<btCollisionShape>(holder, holder->shape.get());
}

detail::MassElement MeshCollider::MassModel(const Vector3& scale) const {
    // The hull's bounding box stands in for the hull.
    if (!mesh_ || mesh_->vertices.empty()) return detail::BoxElement(Vector3::zero, Quaternion::identity, Vector3::zero);
    Vector3 lo = Vector3::Scale(mesh_->vertices[0], scale), hi = lo;
    for (const Vector3& v : mesh_->vertices) {
        const Vector3 s = Vector3::Scale(v, scale);
        lo = Vector3::Min(lo, s);
        hi = Vector3::Max(hi, s);
    }
    return detail::BoxElement((lo + hi) * 0.5f, Quaternion::identity, hi - lo);
}
