/*
 * The matrix is stored by value at construction, so moving or destroying the source later does not
 * change where its mesh is placed.
 */
#include "export/ExportMesh.h"

#include "engine/scene/GameObject.h"

ExportMesh::ExportMesh(GameObject& source, std::shared_ptr<const ::Mesh> mesh)
    : matrix_(source.transform()->localToWorldMatrix()), mesh_(std::move(mesh)), source_(&source) {}

ExportMesh::ExportMesh(std::shared_ptr<const ::Mesh> mesh) : matrix_(Matrix4x4::identity), mesh_(std::move(mesh)) {}
GameObject* ExportMesh::Source() const { return source_.get(); }
