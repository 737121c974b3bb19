#pragma once
#include <memory>
#include <vector>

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
    ExactHit RaycastLocal(const Vector3& a, const Vector3& b, float& t, Vector3& normal) const override;

private:
    struct HullPlane {
        Vector3 normal;  // outward, unit
        float offset;    // inside where Dot(normal, p) <= offset
    };
    // The hull's face planes in local space, for exact rays; built on first use, shared by copies.
    const std::vector<HullPlane>& HullPlanes() const;

    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
    mutable std::shared_ptr<const std::vector<HullPlane>> planes_;
};
