#pragma once
#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Ref.h"

class GameObject;

/// One mesh handed to a writer: the mesh, the local-to-world matrix of its source object when the record was
/// made (identity for a bare mesh) and the source object (none for a bare mesh). Copied when passed.
class ExportMesh {
public:
    /// Matrix from the source's current local-to-world matrix.
    ExportMesh(GameObject& source, std::shared_ptr<const ::Mesh> mesh);
    /// A bare mesh: identity matrix, no source.
    explicit ExportMesh(std::shared_ptr<const ::Mesh> mesh);

    const Matrix4x4& Matrix() const { return matrix_; }
    const ::Mesh& Mesh() const { return *mesh_; }
    const std::shared_ptr<const ::Mesh>& SharedMesh() const { return mesh_; }
    /// The source object, or nullptr when there is none or it has been destroyed.
    GameObject* Source() const;

    const std::vector<Vector3>& Vertices() const { return mesh_->vertices(); }
    /// May be empty.
    const std::vector<Vector3>& Normals() const { return mesh_->normals(); }
    /// First texture-coordinate set; may be empty.
    const std::vector<Vector2>& Uv() const { return mesh_->uv(); }
    /// All sub-meshes' indices, three per triangle.
    std::vector<int> Triangles() const { return mesh_->triangles(); }
    int VertexCount() const { return mesh_->vertexCount(); }

private:
    Matrix4x4 matrix_;
    std::shared_ptr<const ::Mesh> mesh_;
    Ref<GameObject> source_;
};
