/*
 * Unlinks a decoration from its item before destruction, and picks the renderers that take its
 * colour.
 */
#include "core/Decoration.h"

#include <algorithm>

#include "core/MultiBlock.h"
#include "core/paint/Paintable.h"

void Decoration::BeforeDestroy() {
    ::MultiBlock* item = MultiBlock.get();
    if (!item) return;
    // References that no longer point at a decoration are swept out in the same pass.
    std::erase_if(item->Decorations, [this](const Ref<::Decoration>& d) { return d.get() == this || !d; });
    item->ClearCachedHash();
}

std::vector<Ref<Renderer>> Decoration::ColourRenderers() const {
    if (!PaintableRenderers.empty()) return PaintableRenderers;
    if (const ::Paintable* paintable = Paintable.get()) return paintable->Renderers;
    return {};
}
