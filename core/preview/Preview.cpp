/*
 * Tints a ghost's renderers as trigger overlaps begin and end. Enter and exit must skip the same
 * colliders, since one raises collidedCount and the other lowers it; disabling resets both count
 * and tint.
 */
#include "core/preview/Preview.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

void Preview::SetColor(const Color& color) {
    for (const Ref<MeshRenderer>& ref : Renderers) {
        MeshRenderer* renderer = ref.get();
        if (!renderer) continue;
        // Own copies: the ghost's tint must not leak into the template's shared materials.
        for (const auto& material : renderer->materials())
            if (material) material->SetColor(color);
    }
}

void Preview::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Terrain")) return;
    ++collidedCount;
    if (!IsCollided) {
        SetColor(CollidedColor);
        IsCollided = true;
    }
}

void Preview::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Terrain")) return;
    // Tested before the decrement, so 1 means the last overlap is ending; at 2 the tint stays and
    // the count drops to 1.
    if (collidedCount == 1) {
        SetColor(DefaultColor);
        IsCollided = false;
    }
    if (collidedCount > 0) --collidedCount;
}

void Preview::OnDisable() {
    SetColor(DefaultColor);
    collidedCount = 0;
    IsCollided = false;
}
