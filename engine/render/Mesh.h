#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/BoneWeight.h"
#include "engine/render/CombineInstance.h"

// Triangle mesh data, shared through std::shared_ptr<Mesh> (MeshFilter::sharedMesh).
//
// Winding: left-handed, Y up; a triangle (a, b, c) faces the side from which its corners run
// clockwise, and its normal is Cross(b - a, c - a). A quad on the ground seen from above as
// (0,0,0) (0,0,1) (1,0,1) (1,0,0) with triangles 0 1 2 and 0 2 3 faces up (+Y).
//
// Invariants: every triangle index is < vertexCount() (edits that would break this are refused and
// logged); a per-vertex attribute (normals, tangents, uv, uv2, colors, boneWeights) is either empty
// or has exactly vertexCount() entries, and the renderer uses it only then. Every edit bumps
// version(), which the desktop renderer compares to re-upload.
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);  // a copy with its own identity
    Mesh& operator=(const Mesh& other);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return id_; }
    uint64_t version() const { return version_; }

    int vertexCount() const { return int(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Refused (false, logged) when existing triangles index past the new count; Clear first to
    // rebuild a mesh with fewer vertices.
    bool SetVertices(std::vector<Vector3> vertices);

    const std::vector<Vector3>& normals() const { return normals_; }
    bool SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector4>& tangents() const { return tangents_; }
    bool SetTangents(std::vector<Vector4> tangents);
    const std::vector<Vector2>& uv() const { return uv_; }
    bool SetUV(std::vector<Vector2> uv);
    const std::vector<Vector2>& uv2() const { return uv2_; }
    bool SetUV2(std::vector<Vector2> uv2);
    const std::vector<Color>& colors() const { return colors_; }
    bool SetColors(std::vector<Color> colors);

    // Skinning data: one weight record per vertex, one bind pose (world-to-bone at bind time,
    // relative to the mesh) per bone of the SkinnedMeshRenderer.
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    bool SetBoneWeights(std::vector<BoneWeight> weights);
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void SetBindposes(std::vector<Matrix4x4> poses);

    int subMeshCount() const { return int(subMeshes_.size()); }
    // Growing adds empty sub-meshes; shrinking drops the last ones.
    void SetSubMeshCount(int count);
    // Replaces one sub-mesh's triangle list (3 indices per triangle). Refused (false, logged) when
    // the sub-mesh does not exist, the count is not a multiple of 3 or an index is out of range.
    bool SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds = true);
    // All triangles as one sub-mesh.
    bool SetTriangles(std::vector<int> triangles);
    // An empty list for a sub-mesh that does not exist.
    const std::vector<int>& GetTriangles(int subMesh) const;
    // Every sub-mesh's triangles, in sub-mesh order.
    std::vector<int> triangles() const;

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b);

    // Area-weighted average of the faces around each vertex (by index: split vertices stay hard).
    void RecalculateNormals();
    void RecalculateBounds();
    // Removes all vertex data and triangles (one empty sub-mesh stays).
    void Clear();

    // Replaces this mesh by the given entries. mergeSubMeshes: all entries' triangles in one
    // sub-mesh; otherwise one sub-mesh per entry, in order. useMatrices: positions, normals and
    // tangents go through each entry's transform (a mirroring transform also flips the winding so
    // faces keep facing out). Each entry brings all vertices of its mesh; attributes missing from
    // some entries are filled (normals and uv zero, colours white). Skinning data is not kept.
    // Entries without a mesh or with a bad sub-mesh index are skipped with an error.
    void CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes = true, bool useMatrices = true);
    // As CombineMeshes with matrices, but entry i's triangles go to sub-mesh subMeshOf[i] of
    // subMeshCount (an index out of range skips the entry with an error): one pass for meshes grouped
    // by material.
    void CombineMeshesIntoSubMeshes(const std::vector<CombineInstance>& combine, const std::vector<int>& subMeshOf,
                                    int subMeshCount);

private:
    // subMeshOf empty: every entry into sub-mesh 0 when merging, else one sub-mesh per entry.
    void Combine(const std::vector<CombineInstance>& combine, const std::vector<int>* subMeshOf, int subMeshCount,
                 bool useMatrices);
    template <class T>
    bool SetAttribute(std::vector<T>& dst, std::vector<T>&& src, const char* what);
    void Touch() { ++version_; }

    std::string name_;
    int id_;
    uint64_t version_ = 1;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Vector2> uv_;
    std::vector<Vector2> uv2_;
    std::vector<Color> colors_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    std::vector<std::vector<int>> subMeshes_;
    Bounds bounds_;
};
