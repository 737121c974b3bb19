#pragma once
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

// Holds the mesh a MeshRenderer on the same object draws. sharedMesh is the mesh as assigned
// (possibly shared); mesh() makes this filter its own copy on first call (like Renderer::material)
// and returns it afterwards. A copy of the filter (Instantiate) shares the current mesh.
class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) : Component(other), mesh_(other.mesh_) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = false;
    }
    // This filter's own mesh: a copy of the shared one, or a new empty mesh when there is none.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};
