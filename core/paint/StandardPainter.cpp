/*
 * Recolours through the material's main colour, with the same copy, snapshot and cache steps as
 * Paintable, always as the Standard kind. Equal looks from both painters can therefore share one
 * material.
 */
#include "core/paint/StandardPainter.h"

#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/paint/MaterialSnapshot.h"
#include "core/paint/PaintMaterialCache.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void StandardPainter::Start() {
    if (!Renderers.empty())
        if (Renderer* r = Renderers.front().get())
            if (auto m = r->sharedMaterial()) Color = m->color();
}

void StandardPainter::Paint(const ::Color& color) {
    Color = color;
    for (const auto& ref : Renderers) {
        Renderer* renderer = ref.get();
        if (!renderer || !renderer->sharedMaterial()) continue;
        auto copy = std::make_shared<Material>(*renderer->sharedMaterial());
        // The material's alpha is put in before the comparison, so a colour differing only in
        // alpha changes nothing.
        const ::Color wanted(color.r, color.g, color.b, copy->color().a);
        if (copy->color().ExactlyEquals(wanted)) continue;
        copy->SetColor(wanted);
        const MaterialSnapshot snapshot(MaterialKind::Standard, *copy);
        PaintMaterialCache::Instance().Set(snapshot, copy);
        renderer->SetSharedMaterial(PaintMaterialCache::Instance().Get(snapshot));
    }
    // Runs even when every renderer was skipped, provided the item has a root.
    if (::MultiBlock* item = MultiBlock.get())
        if (Root* root = item->Root.get()) root->MeshCombiner->MarkPainted(*item, true);
}
