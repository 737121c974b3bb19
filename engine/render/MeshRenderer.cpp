/*
 * Finds its mesh through the MeshFilter on each query, so a newly assigned mesh counts at once,
 * and stays in the shared renderer list between OnEnable and OnDisable.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/detail/BoundsMath.h"
#include "engine/render/detail/RegistryLists.h"

// Repeats OnDisable's removal so the list keeps no pointer to a destroyed renderer.
MeshRenderer::~MeshRenderer() { detail::RendererList().Remove(registrySlot_); }

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Bounds(transform()->position(), Vector3::zero);
    return detail::TransformBounds(transform()->localToWorldMatrix(), m->bounds());
}

void MeshRenderer::OnEnable() { detail::RendererList().Add(this, registrySlot_); }
void MeshRenderer::OnDisable() { detail::RendererList().Remove(registrySlot_); }
