/*
 * Collects vertices and per-sub-mesh index lists, then copies them into a new Mesh. AddVertex
 * appends to three parallel arrays and returns the index that the triangle calls take, so vertices
 * come before the triangles using them. Build leaves the builder unchanged; Clear empties it for
 * another shape.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/render/Mesh.h"

int MeshBuilder::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
    positions_.push_back(position);
    normals_.push_back(normal);
    uv_.push_back(uv);
    return int(positions_.size()) - 1;
}

void MeshBuilder::AddTriangle(int a, int b, int c, int subMesh) {
    if (subMesh < 0) return;
    // Sub-meshes appear on demand: a first triangle in sub-mesh 2 also creates 0 and 1, left
    // empty.
    if (size_t(subMesh) >= subMeshes_.size()) subMeshes_.resize(size_t(subMesh) + 1);
    auto& t = subMeshes_[size_t(subMesh)];
    t.push_back(a);
    t.push_back(b);
    t.push_back(c);
}

void MeshBuilder::AddTriangleFacing(int a, int b, int c, const Vector3& outward, int subMesh) {
    const Vector3& pa = positions_[size_t(a)];
    const Vector3 n = Vector3::Cross(positions_[size_t(b)] - pa, positions_[size_t(c)] - pa);
    // Too thin to have a usable direction; vertices already added for it stay.
    if (n.sqrMagnitude() < 1e-12f) return;
    if (Vector3::Dot(n, outward) >= 0.0f) AddTriangle(a, b, c, subMesh);
    else AddTriangle(a, c, b, subMesh);
}

// The corner order sets both normal and winding: (0,0,0), (0,0,1), (1,0,1) give Cross = (0,1,0),
// facing up.
void MeshBuilder::AddQuad(const Vector3& bl, const Vector3& tl, const Vector3& tr, const Vector3& br, int subMesh) {
    const Vector3 n = Vector3::Cross(tl - bl, tr - bl).normalized();
    const int i0 = AddVertex(bl, n, {0, 0});
    const int i1 = AddVertex(tl, n, {0, 1});
    const int i2 = AddVertex(tr, n, {1, 1});
    const int i3 = AddVertex(br, n, {1, 0});
    AddTriangle(i0, i1, i2, subMesh);
    AddTriangle(i0, i2, i3, subMesh);
}

void MeshBuilder::AddFlatTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward, int subMesh) {
    const Vector3 n = outward.normalized();
    const int i0 = AddVertex(a, n, {0, 0});
    const int i1 = AddVertex(b, n, {0, 1});
    const int i2 = AddVertex(c, n, {1, 0});
    AddTriangleFacing(i0, i1, i2, n, subMesh);
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(std::move(name));
    (void)mesh->SetVertices(positions_);
    (void)mesh->SetNormals(normals_);
    (void)mesh->SetUV(uv_);
    mesh->SetSubMeshCount(std::max<int>(1, int(subMeshes_.size())));
    // Vertices and the sub-mesh count are set first because SetTriangles refuses out-of-range
    // indices and sub-meshes.
    for (size_t s = 0; s < subMeshes_.size(); ++s) (void)mesh->SetTriangles(subMeshes_[s], int(s), false);
    mesh->RecalculateBounds();
    return mesh;
}

void MeshBuilder::Clear() {
    positions_.clear();
    normals_.clear();
    uv_.clear();
    subMeshes_.clear();
}
