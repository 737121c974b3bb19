/*
 * Checks the components that draw and the registry that lists them. Materials and meshes follow
 * one scheme: the shared accessor returns the common object, while the plain one makes a private
 * copy on first use and keeps it. The tests show who sees an edit under each accessor, also after
 * a renderer has been duplicated. Others cover world-space bounds, line points and sprite
 * rectangles, and follow components in and out of the registry as objects are switched, copied,
 * destroyed and reset.
 */
#include <algorithm>

#include "SceneFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Instantiate.h"

namespace {
// Gives the renderer a unit cube through a MeshFilter on the same object; the bounds test relies
// on that size of 1 per side.
MeshRenderer* MakeRenderer(const std::shared_ptr<Material>& m, const char* name = "r") {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(m);
    return r;
}

// Compares addresses without following them. Since item arrives as const void*, the list's element
// type must sit at the same address as the component passed in, or a listed one would not be
// found.
template <class T>
bool Listed(const std::vector<T*>& list, const void* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace

using RendererTest = SceneTest;

TEST_F(RendererTest, MaterialMakesOneInstanceAndLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>();
    shared->SetName("Paint");
    MeshRenderer* a = MakeRenderer(shared, "a");
    MeshRenderer* b = MakeRenderer(shared, "b");

    auto instance = a->material();
    // Fatal, because if both were the same object the colour change below would edit the shared
    // material and every later check would mislead.
    ASSERT_NE(instance, shared);
    EXPECT_EQ(instance->name(), "Paint (Instance)");
    instance->SetColor(Color::red);
    EXPECT_EQ(a->material(), instance) << "second access returns the same instance";
    EXPECT_EQ(a->sharedMaterial(), instance) << "the instance is now what the renderer draws with";
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_TRUE(shared->color().ExactlyEquals(Color::white)) << "the shared material is untouched";

    // Editing the shared material reaches every renderer that still shares it.
    b->sharedMaterial()->SetColor(Color::green);
    EXPECT_EQ(b->sharedMaterial()->color(), Color::green);
    EXPECT_EQ(a->sharedMaterial()->color(), Color::red);

    // Assigning makes the slot shared again: the next material() copies the new one.
    a->SetMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_NE(a->material(), shared);
}

TEST_F(RendererTest, MaterialsInstancesEverySlotAndEmptySlotsStayEmpty) {
    auto m0 = std::make_shared<Material>(), m1 = std::make_shared<Material>();
    MeshRenderer* r = MakeRenderer(m0);
    // The empty slot is put in the middle to show that the copies keep their positions around it.
    r->SetSharedMaterials({m0, nullptr, m1});
    auto all = r->materials();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NE(all[0], m0);
    EXPECT_EQ(all[1], nullptr);
    EXPECT_NE(all[2], m1);
    // The vectors hold shared pointers, so equality here means the very same instances, not equal
    // copies made by a second call.
    EXPECT_EQ(r->materials(), all);
    EXPECT_EQ(r->sharedMaterials(), all);
}

TEST_F(RendererTest, ACopiedRendererDoesNotShareTheOriginalsInstance) {
    auto shared = std::make_shared<Material>();
    MeshRenderer* a = MakeRenderer(shared);
    auto instance = a->material();
    GameObject* copyObject = Instantiate(a->gameObject());
    auto* copy = copyObject->GetComponent<MeshRenderer>();
    EXPECT_EQ(copy->sharedMaterial(), instance) << "the copy starts from the original's current material";
    // The copied renderer treats the material it was given as shared, so its first access makes a
    // new copy. Otherwise painting the duplicate blue would recolour the original too.
    auto copyInstance = copy->material();
    EXPECT_NE(copyInstance, instance) << "but owns none of it";
    copyInstance->SetColor(Color::blue);
    EXPECT_TRUE(instance->color().ExactlyEquals(Color::white));
}

TEST_F(RendererTest, MeshFilterMeshIsAPrivateCopy) {
    auto cube = Primitives::Cube();
    GameObject* go = GameObject::Create();
    auto* f = go->AddComponent<MeshFilter>();
    f->SetSharedMesh(cube);
    auto own = f->mesh();
    EXPECT_NE(own, cube);
    EXPECT_EQ(f->mesh(), own);
    EXPECT_EQ(own->vertexCount(), cube->vertexCount());
    // Emptying the private mesh is the strongest edit there is; the cube still having 24 vertices
    // shows that no data is shared.
    own->Clear();
    EXPECT_EQ(cube->vertexCount(), 24);
}

TEST_F(RendererTest, BoundsAreInWorldSpace) {
    MeshRenderer* r = MakeRenderer(std::make_shared<Material>());
    Transform* t = r->transform();
    t->SetPosition({5, 1, 0});
    t->SetLocalScale({2, 1, 1});
    EXPECT_EQ(r->bounds().center, Vector3(5, 1, 0));
    EXPECT_EQ(r->bounds().size(), Vector3(2, 1, 1));
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(r->bounds().size(), Vector3(1, 1, 2)) << "a quarter turn swaps X and Z";
    t->SetRotation(Quaternion::Euler(0, 45, 0));
    t->SetLocalScale(Vector3::one);
    // A unit square turned by 45 degrees spans cos 45 + sin 45 = sqrt(2), about 1.414, on both X
    // and Z, while Y is unchanged by a turn about Y.
    const float d = std::sqrt(2.0f);
    EXPECT_EQ(r->bounds().size(), Vector3(d, 1, d)) << "the box around the turned box";
}

TEST_F(RendererTest, RegistryListsExactlyTheLiveComponents) {
    GameObject* go = GameObject::Create("things");
    auto* renderer = MakeRenderer(std::make_shared<Material>());
    // The mesh renderer sits on a child and the other components on go itself, so switching go
    // tests both direct and inherited deactivation.
    renderer->transform()->SetParent(go->transform());
    auto* light = go->AddComponent<Light>();
    auto* camera = go->AddComponent<Camera>();
    auto* line = go->AddComponent<LineRenderer>();
    auto* text = go->AddComponent<TextMesh>();
    auto* particles = go->AddComponent<ParticleSystem>();
    // Checks one component of each kind in a single call; want says whether they should all be
    // listed or all be absent.
    auto all = [&](bool want, const char* why) {
        SCOPED_TRACE(why);
        EXPECT_EQ(Listed(RenderRegistry::renderers(), renderer), want);
        EXPECT_EQ(Listed(RenderRegistry::lights(), light), want);
        EXPECT_EQ(Listed(RenderRegistry::cameras(), camera), want);
        EXPECT_EQ(Listed(RenderRegistry::lineRenderers(), line), want);
        EXPECT_EQ(Listed(RenderRegistry::textMeshes(), text), want);
        EXPECT_EQ(Listed(RenderRegistry::particleSystems(), particles), want);
    };
    all(true, "created active");
    go->SetActive(false);
    all(false, "parent deactivated");
    go->SetActive(true);
    all(true, "reactivated");
    EXPECT_EQ(RenderRegistry::renderers().size(), 1u);
    EXPECT_TRUE(RenderRegistry::lineRenderers().size() == 1u) << "line renderers are listed apart";

    // Here the object stays active and only the component is disabled, which must take it off the
    // list just the same.
    renderer->SetEnabled(false);
    light->SetEnabled(false);
    EXPECT_FALSE(Listed(RenderRegistry::renderers(), renderer));
    EXPECT_FALSE(Listed(RenderRegistry::lights(), light));
    renderer->SetEnabled(true);
    light->SetEnabled(true);

    GameObject* copy = Instantiate(go);
    EXPECT_EQ(RenderRegistry::cameras().size(), 2u) << "a copy registers itself when it becomes live";
    // Instantiate copies the child as well, so its mesh renderer is listed a second time too.
    EXPECT_EQ(RenderRegistry::renderers().size(), 2u);
    // This destroys the components behind renderer, light, camera and the other pointers, so from
    // here on only copy may be used.
    DestroyImmediate(go);
    EXPECT_EQ(RenderRegistry::cameras().size(), 1u);
    EXPECT_EQ(RenderRegistry::renderers().size(), 1u);
    EXPECT_EQ(RenderRegistry::cameras()[0], copy->GetComponent<Camera>());
    Engine::Reset();
    EXPECT_TRUE(RenderRegistry::cameras().empty());
    EXPECT_TRUE(RenderRegistry::renderers().empty());
    EXPECT_TRUE(RenderRegistry::particleSystems().empty());
}

TEST_F(RendererTest, LineBoundsFollowTheSpaceOfThePoints) {
    GameObject* go = GameObject::Create();
    go->transform()->SetPosition({10, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 2, 0}});
    // Points count as world space at first, so the object's position at x = 10 has no effect. Once
    // useWorldSpace is off, the same points shift by 10 without being set again.
    EXPECT_EQ(line->bounds().min(), Vector3(0, 0, 0));
    line->useWorldSpace = false;
    EXPECT_EQ(line->bounds().min(), Vector3(10, 0, 0));
    EXPECT_EQ(line->bounds().max(), Vector3(11, 2, 0));
    // Growing from two points to three keeps the old ones and fills the new one with zero.
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), Vector3::zero);
    line->SetPosition(7, Vector3::one);  // ignored
    EXPECT_EQ(line->positionCount(), 3);
}

TEST_F(RendererTest, SpriteKeepsItsRectAndPivotInPixels) {
    auto tex = std::make_shared<Texture2D>(64, 32);
    auto sprite = Sprite::Create(tex, Rect(16, 0, 32, 32), {0.5f, 0.5f}, 100.0f);
    ASSERT_NE(sprite, nullptr);
    // The pivot is given as a fraction of the rect and kept in pixels from the rect's own corner:
    // 0.5 * 32 = 16, whatever the rect's offset of 16 in the texture. At 100 pixels per unit the
    // 32 pixels make 0.32 units.
    EXPECT_EQ(sprite->pivot(), Vector2(16, 16));
    EXPECT_EQ(sprite->bounds().size(), Vector3(0.32f, 0.32f, 0));
    EXPECT_EQ(sprite->bounds().center, Vector3::zero) << "a centred pivot centres the picture";
    // With the pivot in the corner the centre lies half the size away: 64 / 100 / 2 = 0.32 and 32
    // / 100 / 2 = 0.16.
    EXPECT_EQ(Sprite::Create(tex, Rect(0, 0, 64, 32), {0, 0})->bounds().center, Vector3(0.32f, 0.16f, 0));
    // The rect would end at 40 + 32 = 72, past the width of 64, and the result is null rather than
    // a clipped sprite.
    EXPECT_EQ(Sprite::Create(tex, Rect(40, 0, 32, 32)), nullptr) << "leaves the texture";
    EXPECT_EQ(Sprite::Create(nullptr, Rect(0, 0, 1, 1)), nullptr);
}
