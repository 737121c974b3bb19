/*
 * Gives the renderers the material at the saved quality level, once on waking and again on each
 * quality event until destruction ends the subscription.
 */
#include "app/maps/MapMaterialChanger.h"

#include "core/EventBus.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"

int MapMaterialChanger::Level() const { return PlayerPrefs::GetInt(MapName + "quality", 1); }

void MapMaterialChanger::Awake() {
    // At level 0 a freshly loaded map keeps its scene materials.
    if (Level() > 0) ApplyQuality();
    changed_ = EventBus::AddListener("OnMapQualityChanged", [this](const EventArgs&) { ApplyQuality(); }, this);
}

void MapMaterialChanger::OnDestroy() { changed_.Reset(); }

void MapMaterialChanger::ApplyQuality() {
    const int level = Level();
    // With two materials, level 1 passes and level 2 or -1 leaves the renderers untouched.
    if (level < 0 || level >= static_cast<int>(Materials.size())) return;
    for (const Ref<MeshRenderer>& r : Renderers)
        if (MeshRenderer* renderer = r.get()) renderer->SetSharedMaterial(Materials[static_cast<std::size_t>(level)]);
}
