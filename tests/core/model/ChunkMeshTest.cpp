/*
 * Checks how items put into a Root are merged into one drawn mesh per chunk and item kind, while
 * the items' own renderers are switched off. Put with a true flag rebuilds at once; with false the
 * chunk's meshes wait for the next engine step. Add builds painted items and puts them in with a
 * rebuild, and Combined and MeshOf look up the result by kind and chunk address. A chunk spans ten
 * cells per axis, so cell 12 belongs to chunk 1. Further tests cover the sync tint, the combining
 * switch, mesh reuse and CombineMeshes, which merges plain child objects instead.
 */
#include "ModelFixture.h"

#include "app/DependencyInjector.h"
#include "core/EventBus.h"
#include "core/components/CombineMeshes.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/MenuToggleEventArgs.h"
#include "core/paint/PaintMaterialCache.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "online/replication/OnlinePlayRootsManager.h"

namespace {

// Parts share one cube mesh, so expected sizes can be written as multiples of the cube's vertex
// and triangle counts.
class ChunkMeshes : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        DependencyInjector::InstallHooks();
        EventBus::Instance();
        cube = Primitives::Cube({0.5f, 0.5f, 0.5f});
    }

    // A one-cell item whose renderers are painted with these colours (one cube per colour).
    MultiBlock* Add(Root* root, Point at, std::vector<Color> colors, ItemType type = ItemType::Wheel) {
        MultiBlock* item = MakeItem(root, at, {{0, 0, 0}}, type);
        for (const Color& c : colors) {
            GameObject* part = GameObject::Create("Part", item->transform());
            part->AddComponent<MeshFilter>()->SetSharedMesh(cube);
            auto* renderer = part->AddComponent<MeshRenderer>();
            // Each part gets its own Material object, even for equal colours, so parts that end up
            // in one sub-mesh were matched by look and not by pointer.
            auto material = std::make_shared<Material>();
            material->SetColor("_SecondaryColor", c);
            renderer->SetSharedMaterial(material);
            // MeshRenderers and MaterialTypes grow in step, one entry each per part, and must be
            // filled before Put, which rebuilds the combined mesh right away here.
            item->MeshRenderers.emplace_back(renderer);
            item->MaterialTypes.push_back(MaterialKind::Paintable);
        }
        EXPECT_TRUE(root->Put(*item, true));
        return item;
    }

    // Takes a chunk address, not a cell, and returns null both when the chunk doesn't exist and
    // when it has no object for that kind.
    static GameObject* Combined(Root* root, ItemType kind, Point chunk = {}) {
        RootChunkMesh* c = root->MeshCombiner->GetChunkByAddress(chunk.X, chunk.Y, chunk.Z);
        if (!c) return nullptr;
        const auto it = c->CombinedObjects.find(kind);
        return it == c->CombinedObjects.end() ? nullptr : it->second.get();
    }
    // The bare pointer takes no share in the mesh, which matters because a rebuild reuses a mesh
    // just as long as nobody else holds it. It is null while the filter has no mesh yet.
    static const Mesh* MeshOf(GameObject* go) { return go->GetComponent<MeshFilter>()->sharedMesh().get(); }

    std::shared_ptr<Mesh> cube;
};

}  // namespace

TEST_F(ChunkMeshes, OneSubMeshPerDistinctLookAndItemRenderersOff) {
    Root* root = MakeRoot();
    // The Root is moved off the origin so that a mesh built in world coordinates would miss the
    // bounds checked below.
    root->transform()->SetPosition({3, 1, 0});
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    MultiBlock* a = Add(root, {0, 0, 0}, {red, blue});
    MultiBlock* b = Add(root, {2, 0, 0}, {red});
    GameObject* combined = Combined(root, ItemType::Wheel);
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->name(), "Mesh-Wheel");
    EXPECT_EQ(combined->transform()->parent(), root->transform());
    const Mesh* mesh = MeshOf(combined);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->subMeshCount(), 2) << "red and blue";
    EXPECT_EQ(mesh->vertexCount(), 3 * cube->vertexCount());
    const auto& materials = combined->GetComponent<MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0]->GetColor("_SecondaryColor"), red) << "looks in order of first appearance";
    EXPECT_EQ(materials[0], PaintMaterialCache::Instance().Get(MaterialSnapshot(MaterialKind::Paintable, *materials[0])));
    EXPECT_EQ(mesh->GetTriangles(0).size(), 2 * cube->triangles().size()) << "both red parts share a sub-mesh";
    for (MultiBlock* item : {a, b})
        for (const auto& r : item->MeshRenderers) EXPECT_FALSE(r->enabled());

    // In the Root's frame: the second item's part sits one unit further along X.
    Bounds bounds = mesh->bounds();
    // Cells are 0.5 wide: the parts in cell 0 span 0 to 0.5 and the one in cell 2 spans 1.0 to
    // 1.5.
    EXPECT_NEAR(bounds.min().x, 0.0f, 1e-4f);
    EXPECT_NEAR(bounds.max().x, 1.5f, 1e-4f);
}

TEST_F(ChunkMeshes, TheLastItemOfAKindLeavesAnEmptyMeshAndAnEmptiedChunkTakesItsObjects) {
    Root* root = MakeRoot();
    MultiBlock* wheel = Add(root, {0, 0, 0}, {{1, 0, 0, 1}});
    Add(root, {1, 0, 0}, {{1, 0, 0, 1}}, ItemType::WoodBlock);
    RootChunkMesh* chunk = root->MeshCombiner->GetChunkByAddress(0, 0, 0);
    chunk->RemoveItem(*wheel);
    ASSERT_TRUE(chunk->ItemsByType.contains(ItemType::Wheel)) << "the kind stays";
    EXPECT_TRUE(chunk->ItemsByType[ItemType::Wheel].empty());
    EXPECT_EQ(MeshOf(Combined(root, ItemType::Wheel))->vertexCount(), 0);

    Root* other = MakeRoot();
    MultiBlock* lone = Add(other, {12, 0, 0}, {{0, 1, 0, 1}});
    // A Ref tests false once its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> meshObject(Combined(other, ItemType::Wheel, {1, 0, 0}));
    ASSERT_TRUE(meshObject);
    other->MeshCombiner->RemoveMultiBlock(*lone, true);
    EXPECT_EQ(other->MeshCombiner->ChunkCount(), 0u);
    // The chunk leaves the combiner at once, but its objects may live on until the end of the
    // frame, hence the step.
    Engine::Step(0.02f);
    EXPECT_FALSE(meshObject) << "a dropped chunk's combined objects do not stay under the Root";
}

TEST_F(ChunkMeshes, SwitchingCombiningShowsOneOrTheOther) {
    Root* root = MakeRoot();
    MultiBlock* item = Add(root, {0, 0, 0}, {{1, 0, 0, 1}});
    Engine::Step(0.02f);  // the Root starts listening
    MeshRenderer* own = item->MeshRenderers[0].get();
    MeshRenderer* combined = Combined(root, ItemType::Wheel)->GetComponent<MeshRenderer>();
    MenuToggleEventArgs off;
    off.Value = false;
    // Exactly one of the two renderers may be enabled after each switch: with both the part would
    // be drawn twice, with none it would vanish.
    EventBus::DispatchEvent("OnMeshCombineSwitched", off);
    EXPECT_TRUE(own->enabled());
    EXPECT_FALSE(combined->enabled());
    MenuToggleEventArgs on;
    on.Value = true;
    EventBus::DispatchEvent("OnMeshCombineSwitched", on);
    EXPECT_FALSE(own->enabled());
    EXPECT_TRUE(combined->enabled());
}

TEST_F(ChunkMeshes, TheSyncTintShowsHowFarTheChunkAgrees) {
    auto* roots = GameObject::Create("OnlineRoots")->AddComponent<OnlinePlayRootsManager>();
    roots->NotSyncedEffectMaterial_ChunkNotLoaded = std::make_shared<Material>();
    roots->NotSyncedEffectMaterial_ChunkLoaded = std::make_shared<Material>();
    roots->NotSyncedEffectMaterial_RootLoaded = std::make_shared<Material>();
    Root* root = MakeRoot();
    auto* online = root->gameObject()->AddComponent<OnlinePlayRoot>();
    root->OnlinePlayRoot = online;
    Add(root, {0, 0, 0}, {{1, 0, 0, 1}, {0, 0, 1, 1}});
    RootChunkMesh* chunk = root->MeshCombiner->GetChunkByAddress(0, 0, 0);
    MeshRenderer* renderer = Combined(root, ItemType::Wheel)->GetComponent<MeshRenderer>();
    // A copy, since the tint replaces the renderer's list and the loop compares against these
    // materials after each drop.
    const auto normal = renderer->sharedMaterials();

    struct Case {
        bool chunkAgrees;
        bool rootAgrees;
        std::shared_ptr<Material> want;
        const char* why;
    };
    const Case cases[] = {
        {false, false, roots->NotSyncedEffectMaterial_ChunkNotLoaded, "no or another chunk hash from the peer"},
        {true, false, roots->NotSyncedEffectMaterial_ChunkLoaded, "the chunk agrees, the Root not yet"},
        {true, true, roots->NotSyncedEffectMaterial_RootLoaded, "both agree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The agreeing hash is read from the live chunk and Root, and 0 serves as the one that
        // disagrees. Both are set before ShowNotSyncedEffect, so that the tint is chosen from this
        // case's values.
        chunk->ReceivedHash = c.chunkAgrees ? chunk->GetChunkHash() : 0;
        online->ReceivedHash = c.rootAgrees ? root->GetHash() : 0;
        root->MeshCombiner->ShowNotSyncedEffect();
        // Two colours make two sub-meshes, so the tint has to fill both material slots.
        EXPECT_EQ(renderer->sharedMaterials(), (std::vector<std::shared_ptr<Material>>{c.want, c.want}));
        chunk->RebuildAll();
        EXPECT_EQ(renderer->sharedMaterials(), (std::vector<std::shared_ptr<Material>>{c.want, c.want}))
            << "a rebuild keeps the tint while it is shown";
        root->MeshCombiner->DropNotSyncedEffect();
        EXPECT_EQ(renderer->sharedMaterials(), normal);
    }
    // A chunk made while the tint shows starts tinted.
    root->MeshCombiner->ShowNotSyncedEffect();
    Add(root, {15, 0, 0}, {{1, 0, 0, 1}});
    // Cell 15 lies in chunk 1, which did not exist when the tint was switched on.
    EXPECT_TRUE(root->MeshCombiner->GetChunkByAddress(1, 0, 0)->NotSyncedEffectShown);
}

TEST_F(ChunkMeshes, ABigMachineDrawsOneRendererPerChunkAndKind) {
    Root* root = MakeRoot();
    auto material = std::make_shared<Material>();
    for (int x = 0; x < 100; ++x)
        for (int z = 0; z < 100; ++z) {
            // The checkerboard puts both kinds into each 10 by 10 chunk: 100 x 100 cells make 100
            // chunks with 50 items of each kind.
            MultiBlock* item = MakeItem(root, {x, 0, z}, {{0, 0, 0}}, (x + z) % 2 ? ItemType::Wheel : ItemType::WoodBlock);
            item->gameObject()->AddComponent<MeshFilter>()->SetSharedMesh(cube);
            auto* renderer = item->gameObject()->AddComponent<MeshRenderer>();
            renderer->SetSharedMaterial(material);
            item->MeshRenderers.emplace_back(renderer);
            root->Put(*item, false);
        }
    ASSERT_EQ(root->GetMatrix().size(), 10000u);
    EXPECT_EQ(root->MeshCombiner->ChunkCount(), 100u);
    size_t active = 0;
    // No engine step has run yet, so the 10,000 renderers of the items must have been switched off
    // by Put itself, not by the later rebuild.
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
        if (r->enabled()) ++active;
    EXPECT_EQ(active, 200u) << "100 chunks, two kinds each";
}

// Building a machine or restoring a level puts many items without a rebuild: each chunk's mesh then
// waits for one rebuild before the frame draws, and comes out as a fresh rebuild of the same items.
TEST_F(ChunkMeshes, PutsWithoutRebuildLeaveOneRebuildPerChunkBeforeDrawing) {
    Root* root = MakeRoot();
    root->transform()->SetPosition({2, 0, 1});
    std::shared_ptr<Material> looks[2] = {std::make_shared<Material>(), std::make_shared<Material>()};
    looks[0]->SetColor("_SecondaryColor", {1, 0, 0, 1});
    looks[1]->SetColor("_SecondaryColor", {0, 0, 1, 1});
    std::vector<MultiBlock*> items;
    // Cells 10 to 19 on each axis fill exactly chunk (1, 1, 1) with 1,000 items.
    for (int x = 10; x < 20; ++x)
        for (int y = 10; y < 20; ++y)
            for (int z = 10; z < 20; ++z) {
                // The kind depends on z and the look on x + y, so each kind gets 500 items and
                // both looks.
                const ItemType kind = z < 15 ? ItemType::WoodBlock : ItemType::Wheel;
                MultiBlock* item = MakeItem(root, {x, y, z}, {{0, 0, 0}}, kind);
                item->gameObject()->AddComponent<MeshFilter>()->SetSharedMesh(cube);
                auto* renderer = item->gameObject()->AddComponent<MeshRenderer>();
                renderer->SetSharedMaterial(looks[(x + y) % 2]);
                item->MeshRenderers.emplace_back(renderer);
                item->MaterialTypes.push_back(MaterialKind::Paintable);
                ASSERT_TRUE(root->Put(*item, false));
                items.push_back(item);
            }
    // Taken out again without a rebuild: the meshes must leave them out too.
    for (size_t i = 0; i < items.size(); i += 7) {
        // Two records hold the item: the combiner's chunk and the Root's cells. This call clears
        // the first without a rebuild, the next one clears the second.
        root->MeshCombiner->RemoveMultiBlock(*items[i], false);
        root->RemoveCellOf(*items[i]->Blocks[0]);
    }
    ASSERT_EQ(root->MeshCombiner->ChunkCount(), 1u);
    RootChunkMesh* chunk = root->MeshCombiner->GetChunkByAddress(1, 1, 1);
    ASSERT_NE(chunk, nullptr);
    for (ItemType kind : {ItemType::WoodBlock, ItemType::Wheel}) {
        GameObject* combined = Combined(root, kind, {1, 1, 1});
        ASSERT_NE(combined, nullptr) << "the combined object draws from the first item";
        EXPECT_EQ(MeshOf(combined), nullptr) << "no rebuild per put";
    }

    Engine::Step(0.02f);
    // Holds copies rather than pointers, because RebuildAll may write into the same Mesh and would
    // change the earlier picture along with it.
    struct Drawn {
        std::vector<Vector3> vertices;
        std::vector<std::vector<int>> subMeshes;
        std::vector<std::shared_ptr<Material>> materials;
    };
    auto drawn = [&](ItemType kind) {
        GameObject* combined = Combined(root, kind, {1, 1, 1});
        Drawn d;
        const Mesh* mesh = MeshOf(combined);
        // With no mesh the result stays empty, so the size checks fail instead of a null pointer
        // being read.
        if (!mesh) return d;
        d.vertices = mesh->vertices();
        for (int i = 0; i < mesh->subMeshCount(); ++i) d.subMeshes.push_back(mesh->GetTriangles(i));
        d.materials = combined->GetComponent<MeshRenderer>()->sharedMaterials();
        return d;
    };
    const Drawn wood = drawn(ItemType::WoodBlock), wheels = drawn(ItemType::Wheel);
    size_t kept = 0;
    // Indices 0, 7, ... 994 were taken out, 143 of 1,000, which leaves 857 cubes to find in the
    // two meshes.
    for (size_t i = 0; i < items.size(); ++i) kept += i % 7 != 0 ? 1 : 0;
    EXPECT_EQ(wood.vertices.size() + wheels.vertices.size(), kept * cube->vertices().size());
    EXPECT_EQ(wood.subMeshes.size(), 2u) << "one sub-mesh per look";

    chunk->RebuildAll();
    for (const auto& [kind, before] : {std::pair{ItemType::WoodBlock, &wood}, std::pair{ItemType::Wheel, &wheels}}) {
        SCOPED_TRACE(std::string(ItemTypeName(kind)));
        const Drawn fresh = drawn(kind);
        // The lists are compared element by element: the delayed rebuild must visit items and
        // looks in the same order as a full one, not just hold the same geometry.
        EXPECT_EQ(before->vertices, fresh.vertices);
        EXPECT_EQ(before->subMeshes, fresh.subMeshes);
        EXPECT_EQ(before->materials, fresh.materials);
    }
    const Mesh* rebuilt = MeshOf(Combined(root, ItemType::Wheel, {1, 1, 1}));
    Engine::Step(0.02f);
    EXPECT_EQ(MeshOf(Combined(root, ItemType::Wheel, {1, 1, 1})), rebuilt) << "nothing left dirty to rebuild";
}

TEST_F(ChunkMeshes, CombineMeshesMergesChildrenOnce) {
    GameObject* scenery = GameObject::Create("Scenery");
    // Inactive while it is assembled, so that CombineMeshes, added last, starts when the children
    // are already in place.
    scenery->SetActive(false);
    scenery->AddComponent<MeshFilter>();
    scenery->AddComponent<MeshRenderer>();
    for (float x : {0.0f, 4.0f}) {
        GameObject* child = GameObject::Create("Rock", scenery->transform());
        child->transform()->SetLocalPosition({x, 0, 0});
        child->AddComponent<MeshFilter>()->SetSharedMesh(cube);
    }
    scenery->AddComponent<CombineMeshes>();
    scenery->SetActive(true);
    Engine::Step(0.02f);
    EXPECT_TRUE(scenery->activeSelf());
    const Mesh* merged = MeshOf(scenery);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->vertexCount(), 2 * cube->vertexCount());
    EXPECT_EQ(merged->subMeshCount(), 1);
    // The second child's centre is at 4 and the cube reaches 0.25 beyond it.
    EXPECT_NEAR(merged->bounds().max().x, 4.25f, 1e-4f);
    for (int i = 0; i < scenery->transform()->childCount(); ++i)
        EXPECT_FALSE(scenery->transform()->GetChild(i)->gameObject()->activeSelf());
}

TEST_F(ChunkMeshes, ARebuildReusesItsOwnMeshButNeverOneHeldElsewhere) {
    Root* root = MakeRoot();
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    Add(root, {0, 0, 0}, {red, blue});
    MultiBlock* second = Add(root, {1, 0, 0}, {red});
    GameObject* combined = Combined(root, ItemType::Wheel);
    ASSERT_NE(combined, nullptr);
    // Taken as a bare pointer: a shared one would count as another holder and make the next
    // rebuild create a new mesh.
    const Mesh* first = MeshOf(combined);
    const int version = first->version();
    RootChunkMesh* chunk = root->MeshCombiner->GetChunkByAddress(0, 0, 0);

    // Fewer parts and looks into the same mesh: nothing of the bigger one stays behind.
    chunk->RemoveItem(*second);
    ASSERT_EQ(MeshOf(combined), first);
    // The address stays the same after a reuse, so the version is what reveals the changed
    // content.
    EXPECT_NE(first->version(), version) << "the renderer must upload it again";
    EXPECT_EQ(first->vertexCount(), 2 * cube->vertexCount());
    EXPECT_EQ(first->subMeshCount(), 2);
    EXPECT_EQ(first->normals().size(), size_t(first->vertexCount()));

    // A mesh someone still holds (an export, a snapshot) is left as it was.
    const std::shared_ptr<Mesh> held = combined->GetComponent<MeshFilter>()->sharedMesh();
    Add(root, {2, 0, 0}, {blue});
    EXPECT_NE(MeshOf(combined), held.get());
    EXPECT_EQ(held->vertexCount(), 2 * cube->vertexCount());
    EXPECT_EQ(MeshOf(combined)->vertexCount(), 3 * cube->vertexCount());
}
