/*
 * Exercises painting from colour text to renderer. Hex strings and palette kinds give a colour,
 * Paintable or StandardPainter applies it, and the renderer ends up on a material that equally
 * painted items share. Base materials stay untouched by painting, so the tests compare material
 * pointers as well as colours. Looks are told apart by MaterialSnapshot, which is also the key of
 * PaintMaterialCache, a single process-wide instance whose entries can outlast one test.
 * ShaderChanger is the exception, as it changes the shared material itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../model/ModelFixture.h"
#include "app/services/AppPrefs.h"
#include "app/services/GameConstants.h"
#include "app/services/HexColorUtils.h"
#include "core/Decoration.h"
#include "core/paint/MaterialSnapshot.h"
#include "core/paint/PaintMaterialCache.h"
#include "core/paint/Paintable.h"
#include "core/paint/ShaderChanger.h"
#include "core/paint/StandardPainter.h"
#include "engine/platform/Application.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

// Carries "_SecondaryColor", the property a Paintable writes while its Secondary flag keeps the
// default value.
std::shared_ptr<Material> PaintableMaterial(Color secondary) {
    auto m = std::make_shared<Material>("Custom/SecondaryTexture");
    m->SetColor("_SecondaryColor", secondary);
    return m;
}

class PaintTest : public ModelFixture {
protected:
    // An item with one paintable part whose material is `material`.
    Paintable* PaintableItem(Root* root, Point at, std::shared_ptr<Material> material, MultiBlock** itemOut = nullptr) {
        MultiBlock* item = MakeItem(root, at);
        auto* renderer = item->gameObject()->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        auto* paintable = item->gameObject()->AddComponent<Paintable>();
        // The paintable is not added to the item's own Paintables list here. A test that needs the
        // item to know its paintable adds it itself, as the hash test does.
        paintable->Renderers.emplace_back(renderer);
        paintable->MultiBlock = item;
        if (itemOut) *itemOut = item;
        return paintable;
    }
};

TEST(HexColorTest, ReadsPaletteTextsAndOptionalAlpha) {
    struct Case {
        const char* text;
        std::optional<Color32> expected;
    };
    // The prefix may be "#", "0x" or absent, and letter case does not matter. In "#00a3da80" the
    // pairs 00, a3, da and 80 give 0, 163, 218 and alpha 128. Without a full fourth pair alpha is
    // 255, while fewer than six digits or a non-hex digit gives no colour.
    const Case cases[] = {
        {"#E80F0F", Color32(232, 15, 15, 255)},
        {"e80f0f", Color32(232, 15, 15, 255)},
        {"0x006cb7", Color32(0, 108, 183, 255)},
        {"#00a3da80", Color32(0, 163, 218, 128)},
        {"#00a3da8", Color32(0, 163, 218, 255)},  // seven digits: no alpha pair
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = HexColorUtils::ParseHexColor(c.text);
        // Stops the test on a mismatch, so a parsed value guarantees that the expected one can be
        // dereferenced below.
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        if (read) {
            EXPECT_EQ(read->r, c.expected->r);
            EXPECT_EQ(read->g, c.expected->g);
            EXPECT_EQ(read->b, c.expected->b);
            EXPECT_EQ(read->a, c.expected->a);
        }
    }
    const auto red = GameConstants::PaintColor(ItemType::PaintBrightRed);
    ASSERT_TRUE(red);
    // Palette colours are floats, each byte divided by 255: 0xE8 is 232, or about 0.91.
    EXPECT_FLOAT_EQ(red->r, 232.0f / 255);
    EXPECT_FLOAT_EQ(red->g, 15.0f / 255);
    EXPECT_FLOAT_EQ(red->a, 1.0f);
    EXPECT_EQ(GameConstants::PaintPalette().size(), 14u);
    // A kind that is not a paint yields an empty optional rather than a default colour.
    EXPECT_FALSE(GameConstants::PaintColor(ItemType::WoodBlock));
}

TEST_F(PaintTest, TwoItemsPaintedOneColourShareOneMaterial) {
    Root* root = MakeRoot();
    auto base = PaintableMaterial(Color(0.3f, 0.3f, 0.3f, 1));
    Paintable* a = PaintableItem(root, {0, 0, 0}, base);
    // The second item starts on a copy, so both bases are equal in content but are different
    // objects. Ending on one material therefore proves matching by content, not by pointer.
    Paintable* b = PaintableItem(root, {2, 0, 0}, std::make_shared<Material>(*base));
    const Color orange = *GameConstants::PaintColor(ItemType::PaintOrange);
    a->Paint(orange);
    b->Paint(orange);
    const auto ma = a->Renderers[0]->sharedMaterial();
    EXPECT_EQ(ma, b->Renderers[0]->sharedMaterial());
    EXPECT_NE(ma, base);
    EXPECT_TRUE(ma->GetColor("_SecondaryColor").ExactlyEquals(orange));
    EXPECT_TRUE(base->GetColor("_SecondaryColor").ExactlyEquals(Color(0.3f, 0.3f, 0.3f, 1)));  // never edited in place
    EXPECT_TRUE(a->Color.ExactlyEquals(orange));
}

TEST_F(PaintTest, PaintKeepsThePropertysAlphaAndSkipsEqualColours) {
    Root* root = MakeRoot();
    MultiBlock* item = nullptr;
    auto base = PaintableMaterial(Color(0.1f, 0.2f, 0.3f, 0.25f));
    Paintable* p = PaintableItem(root, {0, 0, 0}, base, &item);
    // The requested alpha of 0.5 is dropped. Only red, green and blue are taken over, and the 0.25
    // already in the material stays.
    p->Paint(Color(0.9f, 0.8f, 0.7f, 0.5f));
    EXPECT_TRUE(p->Renderers[0]->sharedMaterial()->GetColor("_SecondaryColor").ExactlyEquals(Color(0.9f, 0.8f, 0.7f, 0.25f)));

    // A colour the material already holds exactly leaves the renderer as it is, but still records it.
    auto same = PaintableMaterial(Color(0.5f, 0.5f, 0.5f, 1));
    Paintable* q = PaintableItem(root, {2, 0, 0}, same);
    q->Paint(Color(0.5f, 0.5f, 0.5f, 1));
    // Pointer equality shows that no new material was made or assigned.
    EXPECT_EQ(q->Renderers[0]->sharedMaterial(), same);

    // Through the main colour when not secondary.
    auto main = std::make_shared<Material>("Standard");
    main->SetColor("_Color", Color(1, 1, 1, 0.75f));
    Paintable* r = PaintableItem(root, {4, 0, 0}, main);
    // Switches the target from "_SecondaryColor" to "_Color". The alpha rule is the same there:
    // the material's 0.75 wins over the requested 1.
    r->Secondary = false;
    r->Paint(Color(0, 1, 0, 1));
    EXPECT_TRUE(r->Renderers[0]->sharedMaterial()->GetColor("_Color").ExactlyEquals(Color(0, 1, 0, 0.75f)));
}

TEST_F(PaintTest, PaintMarksTheItemChanged) {
    Root* root = MakeRoot();
    MultiBlock* item = nullptr;
    Paintable* p = PaintableItem(root, {0, 0, 0}, PaintableMaterial(Color(0.2f, 0.2f, 0.2f, 1)), &item);
    // Must come before the first GetHash, otherwise the two hashes would also differ because the
    // list itself grew.
    item->Paintables.emplace_back(p);
    // Asking for the hash now also fills the item's cache, so a Paint that forgot to clear it
    // would return this same value again.
    const int32_t before = item->GetHash();
    p->Paint(Color(0.7f, 0.1f, 0.1f, 1));
    EXPECT_NE(item->GetHash(), before);  // the cached hash was cleared and rebuilt with the new colour
}

TEST_F(PaintTest, PaintableWithoutOwnerLogs) {
    int logged = 0;
    // The callback counts into a local by reference, so it must not run after this test returns.
    // Matching the whole text keeps other log lines out of the count.
    auto token = Application::AddLogCallback([&](const std::string& text, const std::string&, LogType) {
        if (text == "MULTIBLOCK IS NULL ON PAINTABLE") ++logged;
    });
    GameObject* go = GameObject::Create("Loose");
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(PaintableMaterial(Color(0, 0, 0, 1)));
    auto* loose = go->AddComponent<Paintable>();
    loose->Renderers.emplace_back(renderer);
    // Each Paint in this test uses a new colour, so none of them is the equal-colour case.
    loose->Paint(Color(1, 0, 0, 1));
    EXPECT_EQ(logged, 1);
    loose->Bearing = true;  // a bearing's paintable without an item says nothing
    loose->Paint(Color(0, 0, 1, 1));
    EXPECT_EQ(logged, 1);
    auto* decoration = go->AddComponent<Decoration>();
    // The bearing flag is taken back first, so that the decoration alone has to keep the message
    // away. The counter is cumulative and must still be 1.
    loose->Bearing = false;
    loose->Decoration = decoration;
    loose->Paint(Color(0, 1, 1, 1));
    EXPECT_EQ(logged, 1);
}

TEST_F(PaintTest, StandardPainterPaintsTheMainColourKeepingAlpha) {
    Root* root = MakeRoot();
    MultiBlock* item = MakeItem(root, {0, 0, 0});
    auto* renderer = item->gameObject()->AddComponent<MeshRenderer>();
    auto base = std::make_shared<Material>("Standard");
    base->SetColor("_Color", Color(1, 1, 1, 0.4f));
    renderer->SetSharedMaterial(base);
    auto* painter = item->gameObject()->AddComponent<StandardPainter>();
    painter->Renderers.emplace_back(renderer);
    painter->MultiBlock = item;
    painter->Paint(Color(0.2f, 0.4f, 0.6f, 1));
    const auto painted = renderer->sharedMaterial();
    EXPECT_NE(painted, base);
    EXPECT_TRUE(painted->color().ExactlyEquals(Color(0.2f, 0.4f, 0.6f, 0.4f)));
    // With alpha ignored this request again means (0.2, 0.4, 0.6, 0.4), which the renderer already
    // shows.
    painter->Paint(Color(0.2f, 0.4f, 0.6f, 0.1f));  // same look: the renderer keeps its material
    EXPECT_EQ(renderer->sharedMaterial(), painted);
}

TEST(MaterialSnapshotTest, RecordsPerKindInOrderAndComparesContent) {
    Material paintable("Custom/SecondaryTexture");
    paintable.SetColor("_SecondaryColor", Color(1, 0, 0, 1));
    auto tex = std::make_shared<Texture2D>(2, 2);
    paintable.SetTexture("_MainTex", tex);
    paintable.SetColor("_EmissionColor", Color(0, 0, 0, 1));
    const MaterialSnapshot p(MaterialKind::Paintable, paintable);
    // Asserts the size before the entries are read by index. Order matters because the properties
    // are checked by position.
    ASSERT_EQ(p.Properties().size(), 3u);
    EXPECT_EQ(p.Properties()[0].first, "_SecondaryColor");
    EXPECT_EQ(p.Properties()[1].first, "_MainTex");
    // A texture is recorded by its instance id, not its pixels, so two textures with the same
    // picture count as different looks.
    EXPECT_EQ(std::get<int32_t>(p.Properties()[1].second), tex->GetInstanceID());
    EXPECT_EQ(p.Properties()[2].first, "_EmissionColor");

    Material standard("Standard");
    standard.SetColor("_Color", Color(0, 1, 0, 1));
    const MaterialSnapshot s(MaterialKind::Standard, standard);
    // Only one colour was set, yet two entries appear: a standard snapshot also records the
    // shader's name, as a string.
    ASSERT_EQ(s.Properties().size(), 2u);
    EXPECT_EQ(s.Properties()[0].first, "_Color");
    EXPECT_EQ(s.Properties()[1].first, "Shader");
    EXPECT_EQ(std::get<std::string>(s.Properties()[1].second), "Standard");
    EXPECT_EQ(s.GetHashCode(), s.Hash());
    EXPECT_EQ(MaterialSnapshot(MaterialKind::Standard, standard), s);

    // Colliding hashes of different looks are different snapshots.
    const MaterialSnapshot red(MaterialKind::Standard, {{"_Color", Color(1, 0, 0, 1)}}, 42);
    // This constructor takes the hash as given, which lets the test force a collision: both
    // snapshots carry 42 and differ only in colour.
    const MaterialSnapshot blue(MaterialKind::Standard, {{"_Color", Color(0, 0, 1, 1)}}, 42);
    // Same properties and same hash as the red one, so only the kind can make them unequal.
    const MaterialSnapshot redPaintable(MaterialKind::Paintable, {{"_Color", Color(1, 0, 0, 1)}}, 42);
    EXPECT_FALSE(red == blue);
    EXPECT_FALSE(red == redPaintable);
    EXPECT_TRUE(red == MaterialSnapshot(MaterialKind::Standard, {{"_Color", Color(1, 0, 0, 1)}}, 42));
}

TEST(PaintMaterialCacheTest, FirstMaterialStaysAndCollisionsDoNotShare) {
    auto& cache = PaintMaterialCache::Instance();
    EXPECT_EQ(&cache, &PaintMaterialCache::Instance());
    // The cache may still hold looks from earlier tests, so the first Get finds nothing only if no
    // other test has stored this exact red. Both keys share hash 7 on purpose.
    const MaterialSnapshot a(MaterialKind::Standard, {{"_Color", Color(0.11f, 0, 0, 1)}}, 7);
    const MaterialSnapshot b(MaterialKind::Standard, {{"_Color", Color(0.12f, 0, 0, 1)}}, 7);
    EXPECT_EQ(cache.Get(a), nullptr);
    auto first = std::make_shared<Material>();
    auto second = std::make_shared<Material>();
    cache.Set(a, first);
    // Setting an equal key again does not replace the entry, so later lookups keep returning the
    // material handed out first.
    cache.Set(a, second);
    EXPECT_EQ(cache.Get(a), first);
    EXPECT_EQ(cache.Get(b), nullptr);  // same hash, another look
    cache.Set(b, second);
    EXPECT_EQ(cache.Get(b), second);
}

TEST(ShaderChangerTest, SwitchesSharedMaterialsToThePaintableShader) {
    // This test has no fixture, so it resets the engine itself, before and after.
    Engine::Reset();
    GameObject* go = GameObject::Create("Template");
    // Switched off before the component is added, so that Awake waits until Renderers has been
    // filled.
    go->SetActive(false);
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>("Standard");
    renderer->SetSharedMaterial(shared);
    auto* changer = go->AddComponent<ShaderChanger>();
    changer->Renderers.emplace_back(renderer);
    go->SetActive(true);  // first active: Awake
    // Read through the original pointer: the shader was changed on the shared material in place,
    // so everything using that material sees it.
    EXPECT_EQ(shared->shader(), AppPrefs::GetInstance().GetPaintableShader());
    Engine::Reset();
}

}  // namespace
