/*
 * Replaces the filter's mesh with a private copy once, after which sharedMesh() returns that copy
 * too.
 */
#include "engine/render/MeshFilter.h"

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!owned_) {
        auto copy = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        if (mesh_) copy->SetName(mesh_->name() + " Instance");
        mesh_ = std::move(copy);
        owned_ = true;
    }
    return mesh_;
}
