/*
 * Builds the material for each Look on first request and hands out the same shared object
 * afterwards. Get indexes a static cache by the enum value and calls Make on an empty slot; Make
 * picks the colours and one of four small builders: plain, paintable, transparent or emissive.
 */
#include "core/templates/TemplateMaterials.h"

#include <array>

#include "app/services/AppPrefs.h"
#include "app/services/GameConstants.h"
#include "engine/render/Material.h"

namespace {

// Sizes the cache from the last enumerator: a Look added after Panel would index past the end
// unless this line follows it.
constexpr int kLookCount = int(Look::Panel) + 1;

std::shared_ptr<Material> Standard(const char* name, Color color) {
    auto m = std::make_shared<Material>("Standard");
    m->SetName(name);
    m->SetColor("_Color", color);
    return m;
}

// Paintable materials: white main colour, the paint in "_SecondaryColor", a black "_EmissionColor"
// so that lit devices can glow without changing the material's snapshot layout.
std::shared_ptr<Material> Paintable(const char* name, Color color) {
    auto m = std::make_shared<Material>(AppPrefs::PaintableShaders[0]);
    m->SetName(name);
    m->SetColor("_Color", Color::white);
    m->SetColor("_SecondaryColor", color);
    m->SetColor("_EmissionColor", Color::black);
    return m;
}

// The alpha of the colour sets how much shows through; the transparent queue draws it after the
// opaque geometry it must blend over.
std::shared_ptr<Material> Transparent(const char* name, Color color) {
    auto m = Standard(name, color);
    m->SetRenderQueue(Material::kTransparentQueue);
    return m;
}

std::shared_ptr<Material> Emissive(const char* name, Color color, Color emission) {
    auto m = Standard(name, color);
    m->SetColor("_EmissionColor", emission);
    // The keyword is enabled even for a black emission, as for Lamp and Screen, so a device only
    // has to change the colour to make them glow.
    m->EnableKeyword("_EMISSION");
    return m;
}

std::shared_ptr<Material> Make(Look look) {
    // The paint colours come from the game's palette; the fallbacks apply when it has no entry for
    // that paint.
    const Color white = GameConstants::PaintColor(ItemType::PaintWhite).value_or(Color::white);
    const Color gray = GameConstants::PaintColor(ItemType::PaintDarkStoneGray).value_or(Color::gray);
    switch (look) {
        case Look::Wood: return Standard("Wood", Color(0.62f, 0.43f, 0.24f, 1));
        case Look::Stone: return Standard("Stone", Color(0.52f, 0.52f, 0.5f, 1));
        case Look::Metal: return Standard("Metal", Color(0.7f, 0.72f, 0.75f, 1));
        case Look::DarkMetal: return Standard("DarkMetal", Color(0.25f, 0.26f, 0.28f, 1));
        case Look::Glass: return Transparent("Glass", Color(0.75f, 0.88f, 0.95f, 0.35f));
        case Look::Gold: return Standard("Gold", Color(1.0f, 0.78f, 0.2f, 1));
        case Look::Rubber: return Standard("Rubber", Color(0.1f, 0.1f, 0.1f, 1));
        case Look::Paint: return Paintable("Paintable", white);
        case Look::PaintGray: return Paintable("PaintableGray", gray);
        case Look::Lamp: return Emissive("Lamp", Color(0.9f, 0.9f, 0.8f, 1), Color::black);
        case Look::Screen: return Emissive("Screen", Color(0.05f, 0.05f, 0.08f, 1), Color::black);
        case Look::Board: return Standard("Board", Color(0.95f, 0.95f, 0.92f, 1));
        case Look::Marker: return Emissive("ConnectionMarker", Color(0.2f, 0.6f, 1.0f, 1), Color(0.1f, 0.3f, 0.5f, 1));
        case Look::Ghost: return Transparent("Ghost", Color(0.6f, 0.8f, 1.0f, 0.25f));
        case Look::Yellow: return Standard("Yellow", Color(1.0f, 0.85f, 0.1f, 1));
        case Look::Water: return Transparent("Water", Color(0.2f, 0.45f, 0.8f, 0.6f));
        case Look::Flame: return Emissive("Flame", Color(1.0f, 0.55f, 0.1f, 0.8f), Color(1.0f, 0.45f, 0.05f, 1));
        case Look::Panel: return Emissive("Panel", Color(0.1f, 0.5f, 0.9f, 1), Color(0.05f, 0.25f, 0.45f, 1));
    }
    return Standard("Default", Color::white);
}

}  // namespace

// Callers share the returned object, so a colour set on it would show on every part with that
// look. Take a copy before changing one part.
std::shared_ptr<Material> TemplateMaterials::Get(Look look) {
    static std::array<std::shared_ptr<Material>, kLookCount> cache;
    auto& slot = cache[size_t(look)];
    if (!slot) slot = Make(look);
    return slot;
}

// Must list exactly the looks that Make builds with Paintable, since only those get a
// "_SecondaryColor".
bool TemplateMaterials::IsPaintable(Look look) { return look == Look::Paint || look == Look::PaintGray; }
