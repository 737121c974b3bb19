#pragma once
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

class btTriangleIndexVertexArray;

/// A collider from triangles. Convex: the hull of the vertices, usable on bodies. Not convex: the
/// triangles themselves, static only (under a body it is left out of the compound with an error).
/// Raycast hits on a triangle mesh carry the triangle index.
class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider&) = default;

    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

protected:
    std::shared_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    detail::MassElement MassModel(const Vector3& scale) const override;
    bool canBeDynamic() const override { return convex_; }

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};
