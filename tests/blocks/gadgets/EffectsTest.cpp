/*
 * Checks the short-lived visual effects: the pool that hands effect objects out and takes them
 * back, line styling, particle culling, breaking cubes and objects tied to a region. Most tests
 * set up a small scene, let simulated time pass and check the state just before and just after a
 * deadline. Objects expected to disappear are held through Ref, which turns false once its object
 * is destroyed, so they can be tested afterwards. Pool counts are kept for each template path.
 */
#include "GadgetScene.h"

#include <cstdlib>

#include "blocks/connections/LineRendererInit.h"
#include "blocks/effects/BrokenCubeDelay.h"
#include "blocks/effects/DestroyParticlesBelow.h"
#include "blocks/effects/DisableIfNotRegion.h"
#include "blocks/effects/ReturnToEffectsPoolAfter.h"
#include "blocks/mortar/MortarProjectile.h"
#include "core/TemplatePath.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Particle.h"

namespace {

using SceneEffects = GadgetScene;
constexpr const char* kPath = MortarProjectile::kGroundEffect;

TEST_F(SceneEffects, ThePoolReusesAndKeepsAtMostMaxPlusOne) {
    GameObject* first = effects_->Create(kPath, {1, 2, 3}, Quaternion::identity);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(effects_->PooledCount(kPath), 0u) << "a new instance is not in the pool";
    effects_->Delete(*first);
    EXPECT_FALSE(first->activeSelf());
    effects_->Delete(*first);
    EXPECT_EQ(effects_->PooledCount(kPath), 1u) << "given back twice, pooled once";
    GameObject* again = effects_->Create(kPath, {4, 5, 6}, Quaternion::identity);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform()->position(), Vector3(4, 5, 6));

    std::vector<GameObject*> shown{again};
    // The count starts at 1 because the reused instance is already in the list, which makes 25
    // objects in use at once. Giving them all back leaves 21 in the pool, so four are surplus.
    for (int i = 1; i < 25; ++i) shown.push_back(effects_->Create(kPath, {}, Quaternion::identity));
    for (GameObject* go : shown) effects_->Delete(*go);
    Steps(1);
    EXPECT_EQ(effects_->PooledCount(kPath), 21u) << "25 given back keep 21";
}

TEST_F(SceneEffects, AnEffectReturnsAFullDelayAfterEachShow) {
    GameObject* fx = effects_->Create(kPath, {}, Quaternion::identity);
    Seconds(3);
    // Three seconds shown and three hidden add up to more than the delay of about 5 s, yet nothing
    // returns: hiding cancels the wait. After the next show the full delay runs again, so the
    // effect is still out at 4.9 s and back at 5.1 s.
    fx->SetActive(false);  // hidden early: no return by itself
    Seconds(3);
    EXPECT_EQ(effects_->PooledCount(kPath), 0u);
    fx->SetActive(true);
    Seconds(4.9f);
    EXPECT_EQ(effects_->PooledCount(kPath), 0u);
    Seconds(0.2f);
    EXPECT_EQ(effects_->PooledCount(kPath), 1u);
}

TEST_F(SceneEffects, ObjectsThePoolCannotPlaceAreLoggedAndDestroyed) {
    // There are two ways to fail: this object has no template path at all, and the next has a path
    // the pool does not know. Each is expected to log once and to be gone after a step.
    Ref<GameObject> bare = GameObject::Create("NoPath");
    effects_->Delete(*bare);
    GameObject* tagged = GameObject::Create("Unknown");
    tagged->AddComponent<TemplatePath>()->Path = "Prefabs/Effects/Nothing";
    Ref<GameObject> unknown = tagged;
    effects_->Delete(*tagged);
    Steps(1);
    EXPECT_FALSE(bare);
    EXPECT_FALSE(unknown);
    EXPECT_EQ(Logged("EffectsPool"), 2);
    EXPECT_EQ(effects_->Create("Prefabs/Effects/Nothing", {}, Quaternion::identity), nullptr);
}

TEST_F(SceneEffects, LineRendererInitStylesOnlyWhenInited) {
    // Returns the starting material along with the line, so the test can tell by identity whether
    // the line still uses it or has been given another.
    auto make = [](bool inited) {
        GameObject* go = GameObject::Create("Line");
        auto* line = go->AddComponent<LineRenderer>();
        auto original = std::make_shared<Material>();
        line->SetSharedMaterial(original);
        auto* init = go->AddComponent<LineRendererInit>();
        init->DefaultMaterial = std::make_shared<Material>();
        init->DefaultMaterial->SetName("Default");
        init->Color = Color::red;
        init->Inited = inited;
        return std::pair{line, original};
    };
    auto [plain, plainMaterial] = make(false);
    auto [styled, styledOriginal] = make(true);
    Seconds(1);
    EXPECT_EQ(plain->sharedMaterial(), plainMaterial) << "untouched";
    EXPECT_EQ(plainMaterial->mainTextureOffset(), Vector2::zero);
    auto m = styled->sharedMaterial();
    ASSERT_NE(m, styledOriginal);
    // Only the start of the name is compared, so the styled line may use a copy of the default
    // material whose name has something added at the end.
    EXPECT_EQ(m->name().find("Default"), 0u);
    EXPECT_EQ(m->color(), Color::red);
    // The texture scrolls by -1 per second of scene time, so the offset is near -1 here. The
    // tolerance of 0.05 allows for a few steps between the last update and the clock.
    EXPECT_NEAR(m->mainTextureOffset().x, -Time::time(), 0.05f);
    EXPECT_EQ(m->mainTextureOffset().y, 0.0f);
}

TEST_F(SceneEffects, ParticlesBelowTheLineDieAtTheNextCull) {
    GameObject* go = GameObject::Create("Sparks");
    auto* system = go->AddComponent<ParticleSystem>();
    system->main.playOnAwake = false;
    system->main.maxParticles = 8;
    std::vector<Particle> set(3);
    set[0].position = {0, 1.0f, 0};
    set[1].position = {0, 0.999f, 0};
    set[2].position = {0, 2, 0};
    // A lifetime of 30 s is far longer than the two steps run here, so a particle that disappears
    // was culled and did not die of age.
    for (auto& p : set) p.remainingLifetime = p.startLifetime = 30;
    system->SetParticles(set);
    auto* cull = go->AddComponent<DestroyParticlesBelow>();
    cull->destroyBelow = 1.0f;
    Steps(2);
    std::vector<Particle> live(8);
    const int n = system->GetParticles(live);
    EXPECT_EQ(n, 2) << "one at the line survives, the one just below dies";
    // The working buffer follows maxParticles, which is 8, and not the number of particles alive.
    EXPECT_EQ(cull->_particles.size(), 8u);
}

TEST_F(SceneEffects, FragmentsShrinkToAFifthAndFadeOut) {
    auto fragment = [](float alpha) {
        GameObject* go = GameObject::Create("Cell");
        auto* r = go->AddComponent<MeshRenderer>();
        // Each fragment gets a material of its own, since the starting alpha sets how long it
        // lasts.
        auto m = std::make_shared<Material>();
        m->SetColor(Color(1, 1, 1, alpha));
        r->SetSharedMaterial(m);
        go->AddComponent<BrokenCell>();
        return Ref<GameObject>(go);
    };
    Ref<GameObject> solid = fragment(1.0f);
    Ref<GameObject> faint = fragment(0.5f);
    // Alpha falls by about 0.2 per second. The checks stand at 1.6 s, 2.4 s, 2.6 s and 5.2 s in
    // all: the faint fragment goes between the second and third, the opaque one before the last.
    Seconds(1.6f);
    EXPECT_NEAR(solid->transform()->localScale().x, 0.2f, 1e-4f);
    Seconds(0.8f);
    EXPECT_TRUE(faint) << "alpha 0.5 lasts about 2.5 s";
    Seconds(0.2f);
    EXPECT_FALSE(faint);
    EXPECT_NEAR(solid->transform()->localScale().x, 0.2f, 1e-4f) << "stays at a fifth";
    Seconds(2.6f);
    EXPECT_FALSE(solid) << "opaque: gone after 5 s";
}

TEST_F(SceneEffects, ABrokenCubeReleasesItsCellsThenRemovesItself) {
    GameObject* fx = GameObject::Create("BrokenCube");
    // The cube stays inactive while it is put together, so that its component first becomes active
    // when the list of cells is complete.
    fx->SetActive(false);
    auto* breaker = fx->AddComponent<BrokenCubeDelay>();
    GameObject* cell = GameObject::Create("Cell", fx->transform());
    cell->transform()->SetLocalPosition({0.3f, 0, 0});
    cell->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    // Without gravity the speed measured below comes from the blast alone. Falling for two steps
    // would already give about 0.39 and pass the check for more than 0.1.
    cell->AddComponent<Rigidbody>()->SetUseGravity(false);
    cell->SetActive(false);
    breaker->Cells.emplace_back(cell);
    Ref<GameObject> alive = fx;
    fx->SetActive(true);
    EXPECT_FALSE(cell->activeSelf()) << "waits for a physics step";
    Steps(2);
    EXPECT_TRUE(cell->activeSelf());
    Steps(2);
    EXPECT_GT(cell->GetComponent<Rigidbody>()->velocity().magnitude(), 0.1f) << "blown apart";
    // With the four steps above this makes about 4.88 s, when the cube must still exist; another
    // 0.3 s takes it past 5 s.
    Seconds(4.8f);
    EXPECT_TRUE(alive);
    Seconds(0.3f);
    EXPECT_FALSE(alive);
}

TEST_F(SceneEffects, RegionOnlyObjectsHideOutsideTheUs) {
    const char* saved = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer is only tested for null, which tells a variable that was not set from one set to an
    // empty text.
    const std::string keep = saved ? saved : "";
    for (auto [locale, shown] : {std::pair{"en_US.UTF-8", true}, {"de_DE.UTF-8", false}, {"C", false}}) {
        SCOPED_TRACE(locale);
        setenv("LC_ALL", locale, 1);
        GameObject* go = GameObject::Create("UsOnly");
        go->AddComponent<DisableIfNotRegion>();
        // No step runs before this check, so the component has to decide as soon as it is added.
        EXPECT_EQ(go->activeSelf(), shown);
    }
    if (saved) setenv("LC_ALL", keep.c_str(), 1);
    else unsetenv("LC_ALL");
}

}  // namespace
