/*
 * Paints by copying a renderer's shared material, recolouring the copy and swapping in the cached
 * material for that look. Start takes the initial colour from the first renderer. After the
 * renderers, Paint marks the owning item as painted, found directly or through the decoration.
 */
#include "core/paint/Paintable.h"

#include "core/Decoration.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/paint/MaterialSnapshot.h"
#include "core/paint/PaintMaterialCache.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace {

void MarkItemPainted(MultiBlock& item) {
    // An item without a root has no combiner to tell, but its cached hash is still dropped.
    if (Root* root = item.Root.get()) root->MeshCombiner->MarkPainted(item, true);
    item.ClearCachedHash();
}

}  // namespace

void Paintable::Start() {
    const char* property = Secondary ? "_SecondaryColor" : "_Color";
    if (!Renderers.empty())
        if (Renderer* r = Renderers.front().get())
            if (auto m = r->sharedMaterial()) Color = m->GetColor(property);
}

void Paintable::Paint(const ::Color& color) {
    Color = color;
    const char* property = Secondary ? "_SecondaryColor" : "_Color";
    for (const auto& ref : Renderers) {
        Renderer* renderer = ref.get();
        if (!renderer) continue;
        const std::shared_ptr<Material> current = renderer->sharedMaterial();
        if (!current) continue;
        if (current->GetColor(property).ExactlyEquals(color)) continue;
        auto copy = std::make_shared<Material>(*current);
        // Painting (1, 0, 0, 1) over a material with alpha 0.5 gives (1, 0, 0, 0.5).
        const float alpha = current->GetColor(property).a;  // the paint's own alpha is not used
        copy->SetColor(property, ::Color(color.r, color.g, color.b, alpha));
        const MaterialSnapshot snapshot(Secondary ? MaterialKind::Paintable : MaterialKind::Standard, *copy);
        // Set keeps an earlier material of the same look, so the renderer must take what Get
        // returns, which may not be this copy.
        PaintMaterialCache::Instance().Set(snapshot, copy);
        renderer->SetSharedMaterial(PaintMaterialCache::Instance().Get(snapshot));
    }
    if (::MultiBlock* item = MultiBlock.get()) {
        MarkItemPainted(*item);
    } else if (!Bearing) {
        ::Decoration* decoration = Decoration.get();
        if (decoration && decoration->MultiBlock) {
            MarkItemPainted(*decoration->MultiBlock);
        } else if (!decoration) {
            // Reached only without item, bearing flag or decoration; a decoration without an item
            // stays silent.
            Debug::Log("MULTIBLOCK IS NULL ON PAINTABLE");
        }
    }
}
