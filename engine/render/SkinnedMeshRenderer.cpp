/*
 * Deforms a mesh on the CPU by its bones and keeps the renderer listed for drawing while enabled.
 * BakeMesh builds one matrix per bone, blends up to four of them per vertex, then copies the
 * remaining mesh data over. bounds() does not bake: it only moves the shared mesh's box with the
 * root bone.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/detail/BoundsMath.h"
#include "engine/render/detail/RegistryLists.h"
#include "engine/scene/Transform.h"

// Leaves the list here as well as in OnDisable, so no pointer to a destroyed renderer stays
// behind.
SkinnedMeshRenderer::~SkinnedMeshRenderer() { detail::RendererList().Remove(registrySlot_); }

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    // Clearing comes before the source is read, so `out` must not be the shared mesh itself.
    out.Clear();
    if (!mesh_) return;
    const Mesh& src = *mesh_;
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    const auto& poses = src.bindposes();
    // Per bone: mesh space at bind time -> this renderer's local space now.
    std::vector<Matrix4x4> skin(bones_.size(), Matrix4x4::identity);
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Transform* bone = bones_[i].get();
        if (!bone || i >= poses.size()) continue;
        // Applied right to left: mesh to bone space, to world, to this renderer. With the renderer
        // at the origin and a bone bound at x = 2, a vertex at 2.5 is 0.5 from the bone; moving
        // the bone to 3 puts it at 3.5.
        skin[i] = toLocal * bone->localToWorldMatrix() * poses[i];
    }

    const auto& verts = src.vertices();
    const auto& normals = src.normals();
    const auto& tangents = src.tangents();
    const auto& weights = src.boneWeights();
    // Unless there is exactly one weight entry per vertex, the whole mesh is copied undeformed.
    const bool skinned = weights.size() == verts.size();
    std::vector<Vector3> v(verts.size());
    std::vector<Vector3> n(normals.size());
    std::vector<Vector4> t(tangents.size());
    auto matrixOf = [&](int bone) -> const Matrix4x4& {
        return bone >= 0 && size_t(bone) < skin.size() ? skin[size_t(bone)] : Matrix4x4::identity;
    };
    // Normals and tangents may be empty, but otherwise are indexed by vertex and must be as long
    // as the vertex list.
    for (size_t i = 0; i < verts.size(); ++i) {
        if (!skinned) {
            v[i] = verts[i];
            if (!n.empty()) n[i] = normals[i];
            if (!t.empty()) t[i] = tangents[i];
            continue;
        }
        const BoneWeight& w = weights[i];
        const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
        const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
        const float total = wt[0] + wt[1] + wt[2] + wt[3];
        // A vertex without weight keeps its bind position; this also avoids dividing by zero
        // below.
        if (total <= 0.0f) {
            v[i] = verts[i];
            if (!n.empty()) n[i] = normals[i];
            if (!t.empty()) t[i] = tangents[i];
            continue;
        }
        Vector3 p = Vector3::zero, nn = Vector3::zero, tt = Vector3::zero;
        for (int k = 0; k < 4; ++k) {
            if (wt[k] == 0.0f) continue;
            const Matrix4x4& m = matrixOf(idx[k]);
            // Weights need not sum to 1: 0.5 and 0.3 become 0.625 and 0.375.
            const float s = wt[k] / total;
            p += m.MultiplyPoint3x4(verts[i]) * s;
            if (!n.empty()) nn += m.MultiplyVector(normals[i]) * s;
            if (!t.empty()) tt += m.MultiplyVector(Vector3(tangents[i])) * s;
        }
        v[i] = p;
        if (!n.empty()) n[i] = nn.normalized();
        // Blending shortens directions that disagree, hence the normalising; w is no part of the
        // direction and passes through unchanged.
        if (!t.empty()) t[i] = Vector4(tt.normalized(), tangents[i].w);
    }
    out.SetName(src.name());
    (void)out.SetVertices(std::move(v));
    (void)out.SetNormals(std::move(n));
    (void)out.SetTangents(std::move(t));
    (void)out.SetUV(src.uv());
    (void)out.SetUV2(src.uv2());
    (void)out.SetColors(src.colors());
    out.SetSubMeshCount(src.subMeshCount());
    for (int s = 0; s < src.subMeshCount(); ++s) (void)out.SetTriangles(src.GetTriangles(s), s, false);
    out.RecalculateBounds();
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Transform* root = rootBone.get();
    if (!root) root = transform();
    // Without a mesh the result is a zero-sized box at the root.
    if (!mesh_) return Bounds(root->position(), Vector3::zero);
    return detail::TransformBounds(root->localToWorldMatrix(), mesh_->bounds());
}

void SkinnedMeshRenderer::OnEnable() { detail::RendererList().Add(this, registrySlot_); }
void SkinnedMeshRenderer::OnDisable() { detail::RendererList().Remove(registrySlot_); }
