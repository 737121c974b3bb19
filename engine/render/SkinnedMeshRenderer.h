#pragma once
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"

class Transform;

// Draws a mesh deformed by bones. Bone i of the mesh's boneWeights is bones()[i]; bind pose i
// (mesh.bindposes()[i]) is that bone's world-to-local matrix times this renderer's local-to-world
// matrix at bind time, so an unmoved rig bakes to the mesh unchanged.
class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other) = default;
    ~SkinnedMeshRenderer() override;

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::vector<Ref<Transform>>& bones() const { return bones_; }
    void SetBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
    // The bounds follow this bone (this renderer's own transform when unset).
    Ref<Transform> rootBone;

    // Writes the current skinned pose into `out`, in this renderer's local space: positions,
    // normals and tangents skinned; uv, colours and sub-meshes copied; no skinning data. A missing
    // bone (destroyed or past the list) or bind pose stays at its bind pose.
    void BakeMesh(Mesh& out) const;
    // The shared mesh's bounds carried by the root bone (not the exact skinned extent).
    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<Ref<Transform>> bones_;
};
