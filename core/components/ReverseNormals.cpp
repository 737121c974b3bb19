/*
 * Flips the normals for lighting and the triangle winding for face culling, which have to change
 * together.
 */
#include "core/components/ReverseNormals.h"

#include <utility>

#include "engine/render/MeshFilter.h"

void ReverseNormals::OnEnable() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) return;
    auto mesh = filter->mesh();
    if (!mesh) return;
    std::vector<Vector3> normals = mesh->normals();
    for (Vector3& n : normals) n = -n;
    mesh->SetNormals(std::move(normals));
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        std::vector<int> triangles = mesh->GetTriangles(s);
        // Indices (0, 1, 2) become (1, 0, 2), which reverses the winding. An incomplete triple at
        // the end is left alone.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) std::swap(triangles[i], triangles[i + 1]);
        mesh->SetTriangles(std::move(triangles), s);
    }
}
