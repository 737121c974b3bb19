/*
 * Checks a material's property store: what unset properties read as, what a copy shares with its
 * source, how keywords act as a set, and how texture offset and scale are kept per slot. Each test
 * builds its own materials without a scene, so no state passes between tests. The version counter
 * serves as the sign of whether an edit changed anything.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

TEST(Material, UnsetPropertiesReadAsZeroButColorStartsWhite) {
    Material m;
    EXPECT_EQ(m.shader(), "Standard");
    EXPECT_TRUE(m.color().ExactlyEquals(Color::white));
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_EmissionColor"));
    EXPECT_TRUE(m.GetColor("_SpecColor").ExactlyEquals(Color(0, 0, 0, 0)));
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m.GetInt("_Mode"), 0);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2::one);
    EXPECT_EQ(m.renderQueue(), Material::kGeometryQueue);
}

TEST(Material, CopyIsIndependentWithItsOwnIdentity) {
    auto tex = std::make_shared<Texture2D>(2, 2);
    Material a("Custom/SecondaryTexture");
    a.SetColor("_SecondaryColor", Color::red);
    a.SetTexture("_MainTex", tex);
    a.EnableKeyword("_EMISSION");
    a.SetRenderQueue(3000);
    Material b = a;
    EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
    EXPECT_EQ(b.shader(), "Custom/SecondaryTexture");
    EXPECT_EQ(b.GetTexture("_MainTex"), tex) << "textures are shared, not copied";
    EXPECT_TRUE(b.IsKeywordEnabled("_EMISSION"));
    // The queue 3000 was set on a only, so this also shows that the render queue is copied.
    EXPECT_TRUE(b.isTransparent());
    b.SetColor("_SecondaryColor", Color::blue);
    b.DisableKeyword("_EMISSION");
    EXPECT_EQ(a.GetColor("_SecondaryColor"), Color::red);
    EXPECT_TRUE(a.IsKeywordEnabled("_EMISSION"));
}

TEST(Material, KeywordsAreASetAndWholesaleReplaceable) {
    Material m;
    m.EnableKeyword("_NORMALMAP");
    m.EnableKeyword("_ALPHABLEND_ON");
    m.EnableKeyword("_NORMALMAP");
    // The list comes back in alphabetical order, not in the order of enabling, and the repeated
    // _NORMALMAP adds no second entry.
    EXPECT_EQ(m.shaderKeywords(), (std::vector<std::string>{"_ALPHABLEND_ON", "_NORMALMAP"}));
    m.SetShaderKeywords({"_METALLICGLOSSMAP"});
    EXPECT_FALSE(m.IsKeywordEnabled("_NORMALMAP"));
    EXPECT_TRUE(m.IsKeywordEnabled("_METALLICGLOSSMAP"));
    const uint64_t v = m.version();
    m.DisableKeyword("_NOT_THERE");
    EXPECT_EQ(m.version(), v) << "no change, no new version";
}

TEST(Material, TextureOffsetAndScaleArePerSlot) {
    Material m;
    m.SetMainTextureOffset({-0.5f, 0});
    m.SetTextureScale("_BumpMap", {2, 2});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(-0.5f, 0));
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vector2::zero);
    EXPECT_EQ(m.mainTextureScale(), Vector2::one);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr) << "an offset alone does not invent a texture";
    // -1 is not kept as a queue number: the getter answers with the geometry queue instead.
    m.SetRenderQueue(-1);
    EXPECT_EQ(m.renderQueue(), Material::kGeometryQueue);
}
