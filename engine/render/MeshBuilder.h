#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Mesh;

// Accumulates vertices and triangles, then builds a Mesh. Follows Mesh's winding: a face is front
// from the side its corners run clockwise; AddQuad takes corners clockwise as seen from the front
// (bottom-left, top-left, top-right, bottom-right), AddTriangleFacing orders the corners itself.
class MeshBuilder {
public:
    int AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv = Vector2::zero);
    void AddTriangle(int a, int b, int c, int subMesh = 0);
    // Orders (a, b, c) so the triangle faces along `outward`; degenerate triangles are dropped.
    void AddTriangleFacing(int a, int b, int c, const Vector3& outward, int subMesh = 0);
    // A flat quad with its own four vertices, uv (0,0) (0,1) (1,1) (1,0) on the corners.
    void AddQuad(const Vector3& bottomLeft, const Vector3& topLeft, const Vector3& topRight, const Vector3& bottomRight,
                 int subMesh = 0);
    // A flat triangle with its own vertices, facing along `outward`.
    void AddFlatTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward, int subMesh = 0);

    int vertexCount() const { return int(positions_.size()); }
    const Vector3& position(int i) const { return positions_[size_t(i)]; }
    // A mesh with normals, uv and bounds.
    std::shared_ptr<Mesh> Build(std::string name = {}) const;
    void Clear();

private:
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<int>> subMeshes_;
};
