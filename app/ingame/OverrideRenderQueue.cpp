/*
 * Sets the render queue once, at start, and does nothing when the renderer or material is absent.
 */
#include "app/ingame/OverrideRenderQueue.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void OverrideRenderQueue::Start() {
    if (auto* renderer = GetComponent<MeshRenderer>())
        if (auto material = renderer->material()) material->SetRenderQueue(RenderQueue);
}
