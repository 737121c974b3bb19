/*
 * Maps each look to its first stored material; lookups go by snapshot hash, then full equality.
 */
#include "core/paint/PaintMaterialCache.h"

PaintMaterialCache& PaintMaterialCache::Instance() {
    static PaintMaterialCache cache;
    return cache;
}

std::shared_ptr<Material> PaintMaterialCache::Get(const MaterialSnapshot& snapshot) const {
    const auto it = materials_.find(snapshot);
    return it == materials_.end() ? nullptr : it->second;
}

void PaintMaterialCache::Set(const MaterialSnapshot& snapshot, std::shared_ptr<Material> material) {
    // try_emplace leaves an existing entry untouched, so renderers already sharing it stay
    // together.
    materials_.try_emplace(snapshot, std::move(material));
}
