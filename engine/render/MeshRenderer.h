#pragma once
#include "engine/render/Renderer.h"

class Mesh;

// Draws the mesh of the MeshFilter on the same object with its materials.
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;
    ~MeshRenderer() override;

    // The filter's shared mesh; null without a filter or mesh.
    const Mesh* mesh() const;
    // The mesh's bounds carried to world space; a zero box at the object's position without a mesh.
    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;
};
