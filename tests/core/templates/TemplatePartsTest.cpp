/*
 * Looks inside the instantiated templates: colliders, meshes, bounds, blocked faces, bearings,
 * connection points and device hooks, and then how items behave under rays and gravity. A
 * recurring theme is that references in a copy must point into that copy, not into the shared
 * prototype. The fixture registers the templates on a reset engine. Tests then either use Place,
 * which also enters the item in the grid, or instantiate directly when no grid is needed. Layer
 * names and device hooks are global state, so they are set up and cleared around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "core/Block.h"
#include "core/Decoration.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/connections/Connection.h"
#include "core/paint/Paintable.h"
#include "core/templates/ItemLayers.h"
#include "core/templates/ItemTemplateTable.h"
#include "core/templates/ItemTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

class TemplatePartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        ItemTemplates::RegisterAll();
    }
    void TearDown() override {
        // Done before the engine reset and for every kind. Hooks set by these tests refer to local
        // variables that are already gone at this point, so they must not run again.
        for (int i = 0; i < kItemTypeCount; ++i) ItemTemplates::SetDeviceFactory(ItemType(i), {});
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }

    Root* MakeRoot(bool body = false) {
        GameObject* go = GameObject::Create("Root");
        // The body is added before the Root and made kinematic, so it can own the items' colliders
        // without falling. Only tests that ask which body a collider belongs to need it.
        if (body) go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return go->AddComponent<Root>();
    }

    MultiBlock* Place(ItemType type, Root* root, Point at = {}) {
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), root->transform());
        if (!go) return nullptr;
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(at));
        auto* item = go->GetComponent<MultiBlock>();
        if (item) {
            // The item gets its root first, then its place in the grid. Callers must therefore
            // pass different cells when they place several items on one root.
            item->SetRoot(root);
            root->Put(*item, false);
        }
        return item;
    }
};

// A part the paint, build and weapon rays hit must lead back to its item.
TEST_F(TemplatePartsTest, EveryColliderLeadsToItsItem) {
    Root* root = MakeRoot();
    for (const ItemTemplateSpec& desc : ItemTemplateTable()) {
        if (desc.decoration) continue;
        SCOPED_TRACE(std::string(ItemTypeName(desc.type)));
        // Instantiated directly, because all kinds share one spot here and would clash in a grid.
        GameObject* go = Instantiate(ItemTemplates::PathOf(desc.type), root->transform());
        ASSERT_NE(go, nullptr);
        auto* item = go->GetComponent<MultiBlock>();
        const auto colliders = go->GetComponentsInChildren<Collider>(true);
        EXPECT_FALSE(colliders.empty());
        bool solid = false;
        for (Collider* c : colliders) {
            GameObject* host = c->gameObject();
            if (!c->isTrigger()) solid = true;
            // Three ways back to the item are accepted, tried in this order: the collider sits on
            // the item itself, on a connection point that names it as MainObject, or on a part
            // with a proxy.
            if (host == go) continue;  // the MultiBlock itself
            if (auto* point = host->GetComponent<::Connection>()) {
                EXPECT_EQ(point->MainObject.get(), go);
                continue;
            }
            auto* proxy = host->GetComponent<MultiBlockProxy>();
            ASSERT_NE(proxy, nullptr) << host->name() << " has a collider but no way back to its item";
            EXPECT_EQ(proxy->MultiBlock.get(), item);
        }
        // Triggers alone are not enough; at least one collider must be solid.
        EXPECT_TRUE(solid) << "an item needs a solid collider to be built on and hit";
    }
}

TEST_F(TemplatePartsTest, EveryPartHasAMeshAndMaterialAndTheMergedListsAgree) {
    Root* root = MakeRoot();
    for (const ItemTemplateSpec& desc : ItemTemplateTable()) {
        SCOPED_TRACE(std::string(ItemTypeName(desc.type)));
        GameObject* go = Instantiate(ItemTemplates::PathOf(desc.type), root->transform());
        ASSERT_NE(go, nullptr);
        // Inactive parts are included, so a part that starts hidden needs its mesh and material as
        // well.
        for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>(true)) {
            SCOPED_TRACE(r->gameObject()->name());
            ASSERT_NE(r->mesh(), nullptr);
            EXPECT_GT(r->mesh()->vertexCount(), 0);
            ASSERT_NE(r->sharedMaterial(), nullptr);
        }
        auto* item = go->GetComponent<MultiBlock>();
        // Decorations pass the mesh checks above but have no MultiBlock, so there are no merged
        // lists to compare.
        if (!item) continue;
        // The two lists are parallel: entry i of MaterialTypes describes renderer i.
        ASSERT_EQ(item->MeshRenderers.size(), item->MaterialTypes.size());
        for (size_t i = 0; i < item->MeshRenderers.size(); ++i) {
            // The recorded kind must follow from the material itself: having "_SecondaryColor"
            // means Paintable, otherwise Standard.
            const bool paintable = item->MeshRenderers[i]->sharedMaterial()->HasProperty("_SecondaryColor");
            EXPECT_EQ(item->MaterialTypes[i], paintable ? MaterialKind::Paintable : MaterialKind::Standard);
        }
    }
}

// Placeholders are sized to their cells: nothing visible sticks far out of the item's cells, except
// the treads of wheels, which roll beyond their hub cell by design.
TEST_F(TemplatePartsTest, VisiblePartsStayNearTheirCells) {
    constexpr float kMargin = 0.15f;
    Root* root = MakeRoot();
    for (const ItemTemplateSpec& desc : ItemTemplateTable()) {
        if (desc.decoration || desc.templateName.starts_with("Wheels/")) continue;
        SCOPED_TRACE(std::string(ItemTypeName(desc.type)));
        GameObject* go = Instantiate(ItemTemplates::PathOf(desc.type), root->transform());
        ASSERT_NE(go, nullptr);
        // Starts with the box inside out, so that the first cell sets both corners.
        Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
        for (const Point& c : desc.cells) {
            // A cell is 0.5 wide, so its half size is 0.25, and with the margin it reaches 0.4
            // from its centre. For cells at Y 0 and 1 the centres are 0 and 0.5, which allows Y
            // from -0.4 to 0.9.
            const Vector3 centre(c.X * 0.5f, c.Y * 0.5f, c.Z * 0.5f);
            lo = Vector3::Min(lo, centre - Vector3::one * (0.25f + kMargin));
            hi = Vector3::Max(hi, centre + Vector3::one * (0.25f + kMargin));
        }
        for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>()) {
            SCOPED_TRACE(r->gameObject()->name());
            // Bounds are in world space. They can be compared with cell positions directly because
            // the root stands unmoved and unturned at the origin.
            const Bounds b = r->bounds();
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(b.min()[axis], lo[axis]);
                EXPECT_LE(b.max()[axis], hi[axis]);
            }
        }
    }
}

// Refs inside a template must point into each copy, never back into the prototype.
TEST_F(TemplatePartsTest, PaintingACopyLeavesThePrototypeAndOtherCopiesAlone) {
    Root* root = MakeRoot();
    MultiBlock* a = Place(ItemType::StrobeLights, root, {0, 0, 0});
    MultiBlock* b = Place(ItemType::StrobeLights, root, {0, 0, 4});
    ASSERT_TRUE(a && b);
    const Color red(1, 0, 0, 1);
    // Every strobe element has its own Paintable, so painting number 2 may change only renderer 2.
    a->Paintables[2]->Paint(red);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Color ca = a->PaintableRenderers[i]->sharedMaterial()->GetColor("_SecondaryColor");
        const Color cb = b->PaintableRenderers[i]->sharedMaterial()->GetColor("_SecondaryColor");
        // Compares two truths: element 2 must be red, and each of the others must not be.
        EXPECT_EQ(ca.ExactlyEquals(red), i == 2) << "only the painted strobe element changes";
        EXPECT_FALSE(cb.ExactlyEquals(red));
    }
    // Load returns the prototype that copies are made from. Had the paint edited a shared material
    // in place, the red would show up here.
    GameObject* proto = Resources::Load(ItemTemplates::PathOf(ItemType::StrobeLights));
    for (Renderer* r : proto->GetComponentsInChildren<MeshRenderer>(true)) {
        EXPECT_FALSE(r->sharedMaterial()->GetColor("_SecondaryColor").ExactlyEquals(red));
    }
    EXPECT_EQ(a->Paintables[2]->MultiBlock.get(), a);
}

TEST_F(TemplatePartsTest, BearingMountsOnTheFaceItStandsOn) {
    Root* root = MakeRoot();
    MultiBlock* block = Place(ItemType::WoodBlock, root);
    ASSERT_NE(block, nullptr);
    Block* cell = block->Blocks[0].get();
    // Mounted as a child of the cell, so the position set next is relative to the cell's centre.
    GameObject* bearingObject = Instantiate(std::string(ItemTemplates::kBearingPath), cell->transform());
    ASSERT_NE(bearingObject, nullptr);
    // Half a cell, 0.25, upwards puts it on the top face. The side is not passed to SetBearing
    // below, which still has to arrive at Up.
    bearingObject->transform()->SetLocalPosition({0, 0.25f, 0});

    auto* bearing = bearingObject->GetComponentInChildren<Bearing>(true);
    ASSERT_NE(bearing, nullptr);
    EXPECT_NE(bearing->gameObject(), bearingObject) << "the Bearing sits on a child of the mounted object";
    EXPECT_EQ(bearing->RootObject.get(), bearingObject);
    auto* paint = bearing->GetComponent<Paintable>();
    ASSERT_NE(paint, nullptr);
    // Marks the paintable as belonging to a bearing, for which having no item is no reason to log.
    EXPECT_TRUE(paint->Bearing);
    ASSERT_EQ(paint->Renderers.size(), 1u);
    EXPECT_EQ(paint->Renderers[0].get(), bearing->MeshRenderer.get());
    EXPECT_TRUE(bearing->MeshRenderer->sharedMaterial()->HasProperty("_SecondaryColor"));
    EXPECT_EQ(bearing->gameObject()->layer(), LayerMask::NameToLayer(ItemLayers::Bearing));
    ASSERT_NE(bearing->RotationIcon.get(), nullptr);
    // The icon exists from the start but is switched off.
    EXPECT_FALSE(bearing->RotationIcon->activeSelf());
    Transform* point = bearingObject->transform()->Find("BearingConnection");
    ASSERT_NE(point, nullptr);
    auto* connection = point->gameObject()->GetComponent<::Connection>();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->Type, ItemType::Bearing);
    EXPECT_FALSE(connection->IsSignalSender || connection->IsSignalReceiver);

    // One call ties everything together: the cell can find the bearing by side, the bearing learns
    // its side and parent, its paintable gets the block as owner, and the root lists it. The
    // checks above hold before this call, those below only after it.
    cell->SetBearing(bearingObject);
    EXPECT_EQ(cell->GetBearingBySide(BlockSide::Up), bearingObject);
    EXPECT_EQ(bearing->Side, BlockSide::Up);
    EXPECT_EQ(bearing->ParentBlock.get(), cell);
    EXPECT_EQ(paint->MultiBlock.get(), block);
    ASSERT_EQ(root->Bearings.size(), 1u);
    EXPECT_EQ(root->Bearings[0].get(), bearing);
}

// Faces in the item's own frame; the Root asks with world normals, so the item is turned first.
TEST_F(TemplatePartsTest, BlockedFacesFollowTheItemsTurn) {
    struct Row {
        ItemType type;
        Vector3 localNormal;
        bool blocked;
        const char* why;
    };
    const Row rows[] = {
        {ItemType::Edge, Vector3::up, true, "the slope"},
        {ItemType::Edge, Vector3::back, true, "the slope, seen from behind"},
        {ItemType::Edge, Vector3::forward, false, "the full upright face"},
        {ItemType::Edge, Vector3::down, false, "the full bottom"},
        {ItemType::Corner, Vector3::right, true, "a triangle"},
        {ItemType::Corner, Vector3::down, false, "the one full face"},
        {ItemType::Wheel, Vector3::left, true, "the tread"},
        {ItemType::Wheel, Vector3::up, false, "the outer hub face takes a block"},
        {ItemType::WoodBlock, Vector3::up, false, "plain blocks take everything"},
    };
    Root* root = MakeRoot();
    // With a quarter turn about Y the item's left, right, forward and back no longer match the
    // world axes. A check that mixed up the two frames would then give wrong answers for the
    // sideways rows.
    root->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    int x = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(ItemTypeName(r.type)) + ": " + r.why);
        MultiBlock* item = Place(r.type, root, {x, 0, 0});
        // Four cells between items keep them apart in the grid.
        x += 4;
        ASSERT_NE(item, nullptr);
        const Block* cell = item->Blocks[0].get();
        // The row's normal is in the item's frame, while IsNormalBlocked expects a world
        // direction, hence the conversion.
        EXPECT_EQ(cell->IsNormalBlocked(cell->transform()->TransformDirection(r.localNormal)), r.blocked);
    }
}

TEST_F(TemplatePartsTest, StrobePointsHangOnTheirElements) {
    MultiBlock* item = Place(ItemType::StrobeLights, MakeRoot());
    ASSERT_NE(item, nullptr);
    // With seven points no single one can stand for the item, so this reference stays empty and
    // Connections must be used.
    EXPECT_EQ(item->Connection.get(), nullptr);
    ASSERT_EQ(item->Connections.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const ::Connection* c = item->Connections[i].get();
        EXPECT_EQ(c->Index, int(i) + 1);
        // The point at position 0 has Index 1 and hangs below "Strobe1".
        EXPECT_EQ(c->transform()->parent()->gameObject()->name(), "Strobe" + std::to_string(i + 1));
        // The parent element is also paintable renderer i, so points, elements and colours share
        // one order. Reordering one list alone would light or paint the wrong element.
        EXPECT_EQ(c->transform()->parent()->GetComponent<MeshRenderer>(), item->PaintableRenderers[i].get());
    }
}

TEST_F(TemplatePartsTest, ModConnectionPointIsABarePoint) {
    GameObject* go = Instantiate(std::string(ItemTemplates::kModConnectionPath));
    ASSERT_NE(go, nullptr);
    auto* c = go->GetComponent<::Connection>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Type, ItemType::SimpleModBlock);
    EXPECT_FALSE(c->IsSignalSender || c->IsSignalReceiver);
    EXPECT_NE(go->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(go->layer(), LayerMask::NameToLayer(ItemLayers::Connection));
}

TEST_F(TemplatePartsTest, DecorationsCarryTheirKindAndPaintSurface) {
    for (ItemType type : {ItemType::SquareTile, ItemType::CubeTile}) {
        SCOPED_TRACE(std::string(ItemTypeName(type)));
        GameObject* go = Instantiate(ItemTemplates::PathOf(type));
        ASSERT_NE(go, nullptr);
        // A decoration is not a grid item; code that expects a MultiBlock on every template would
        // get null here.
        EXPECT_EQ(go->GetComponent<MultiBlock>(), nullptr);
        auto* decoration = go->GetComponent<Decoration>();
        ASSERT_NE(decoration, nullptr);
        EXPECT_EQ(decoration->ItemType, type);
        ASSERT_NE(decoration->Paintable.get(), nullptr);
        EXPECT_EQ(decoration->Paintable->gameObject(), go);
        EXPECT_EQ(decoration->Paintable->Renderers.size(), 1u);
        // The two lists must hold the same renderers in the same order, as one is used for saving
        // colours and the other for painting.
        EXPECT_EQ(decoration->PaintableRenderers, decoration->Paintable->Renderers);
        EXPECT_EQ(decoration->Paintable->Decoration.get(), decoration) << "painting it marks its item";
    }
}

TEST_F(TemplatePartsTest, DeviceHookRunsOncePerPrototypeAndAgainWhenReplaced) {
    int built = 0;
    // The hook leaves two traces: the counter tells how often it ran, and the new name shows
    // whether its change reaches the copies.
    ItemTemplates::SetDeviceFactory(ItemType::Engine, [&built](GameObject& root) {
        ++built;
        root.transform()->Find("Block")->gameObject()->SetName("HookedBlock");
    });
    Root* root = MakeRoot();
    MultiBlock* a = Place(ItemType::Engine, root, {0, 0, 0});
    MultiBlock* b = Place(ItemType::Engine, root, {2, 0, 0});
    ASSERT_TRUE(a && b);
    // Two copies but one call, so the hook works on the prototype and the copies inherit the
    // result.
    EXPECT_EQ(built, 1);
    EXPECT_NE(a->transform()->Find("HookedBlock"), nullptr);
    EXPECT_NE(b->transform()->Find("HookedBlock"), nullptr);

    GameObject* before = Resources::Load(ItemTemplates::PathOf(ItemType::Engine));
    ItemTemplates::RegisterAll();
    // The same pointer means the prototype was not rebuilt, so registering twice does not run the
    // hook again.
    EXPECT_EQ(Resources::Load(ItemTemplates::PathOf(ItemType::Engine)), before) << "registering again keeps prototypes";
    EXPECT_EQ(built, 1);

    // Setting a hook, even an empty one, discards the built prototype, so the next copy comes from
    // a fresh one without the rename.
    ItemTemplates::SetDeviceFactory(ItemType::Engine, {});
    MultiBlock* c = Place(ItemType::Engine, root, {4, 0, 0});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->transform()->Find("HookedBlock"), nullptr) << "a replaced hook rebuilds the template";
    EXPECT_NE(c->transform()->Find("Block"), nullptr);

    int bearings = 0;
    // The bearing has no row in the template table, yet its template runs a hook set under its own
    // kind.
    ItemTemplates::SetDeviceFactory(ItemType::Bearing, [&bearings](GameObject&) { ++bearings; });
    EXPECT_NE(Instantiate(std::string(ItemTemplates::kBearingPath)), nullptr);
    EXPECT_EQ(bearings, 1);
}

TEST_F(TemplatePartsTest, ItemLayersFindFreeSlotsAndSurviveReset) {
    for (const auto& slot : ItemLayers::kSlots) {
        SCOPED_TRACE(std::string(slot.name));
        // On a freshly reset engine no slot is taken, so every item layer gets the number it
        // prefers.
        EXPECT_EQ(LayerMask::NameToLayer(slot.name), slot.preferred);
    }
    // The layers differ in more than their name: "NoCollision" ignores layer 0, while the bearing
    // layer still collides with it.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer(ItemLayers::NoCollision), 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer(ItemLayers::Bearing), 0));

    // Another subsystem took a preferred slot first: the item layer moves to a free one.
    Engine::Reset();
    // Taken before RegisterAll, so the bearing layer finds slot 8 occupied. It has to move to 13
    // or above, while PaintTrigger stays on 9.
    LayerMask::SetLayerName(8, "Player");
    ItemTemplates::RegisterAll();
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    const int bearing = LayerMask::NameToLayer(ItemLayers::Bearing);
    EXPECT_GE(bearing, 13) << "not one of the other item layers' slots";
    EXPECT_EQ(LayerMask::NameToLayer(ItemLayers::PaintTrigger), 9) << "the others keep their slots";
    GameObject* go = Instantiate(std::string(ItemTemplates::kBearingPath));
    ASSERT_NE(go, nullptr);
    // Templates must look the layer up by name: a fixed number 8 would put the bearing on the
    // "Player" layer.
    EXPECT_EQ(go->GetComponentInChildren<Bearing>(true)->gameObject()->layer(), bearing);
}

// Rays of the tools: the first hit decides what the player builds on, paints or presses.
TEST_F(TemplatePartsTest, RaysHitTheItemThroughItsColliders) {
    Root* root = MakeRoot(true);
    MultiBlock* wheel = Place(ItemType::Wheel, root, {0, 0, 0});
    MultiBlock* ghost = Place(ItemType::NoCollisionBlock, root, {6, 0, 0});
    MultiBlock* button = Place(ItemType::PushButton, root, {12, 0, 0});
    ASSERT_TRUE(wheel && ghost && button);
    // The items were only just placed and no physics step has run, so their positions are handed
    // to the physics world before the first ray.
    Physics::SyncTransforms();
    // Resolves whatever object was hit to its item, so hits on child parts count for the whole
    // item.
    const auto itemOf = [](const RaycastHit& hit) { return MultiBlockProxy::ItemOf(hit.gameObject()); };
    RaycastHit hit;
    // The tyre reaches past its hub cell.
    ASSERT_TRUE(Physics::Raycast(wheel->transform()->position() + Vector3(0.45f, 5, 0), Vector3::down, hit, 10));
    // The ray passes 0.45 from the centre while the cell ends at 0.25, so only a collider wider
    // than the cell can be hit.
    EXPECT_EQ(itemOf(hit), wheel);

    ASSERT_TRUE(Physics::Raycast(ghost->transform()->position() + Vector3(0, 5, 0), Vector3::down, hit, 10));
    EXPECT_EQ(itemOf(hit), ghost);
    // The layer that ignores layer 0 for contacts can still be hit by a ray, so such a block can
    // be selected.
    EXPECT_EQ(hit.collider()->gameObject()->layer(), LayerMask::NameToLayer(ItemLayers::NoCollision));

    ASSERT_TRUE(Physics::Raycast(button->transform()->position() + Vector3(0, 5, 0), Vector3::down, hit, 10));
    // Only the nearest hit is returned, so the knob must rise above the rest of the button.
    EXPECT_EQ(hit.collider()->gameObject()->name(), "Knob") << "the knob is pressed and painted first";
    EXPECT_EQ(itemOf(hit), button);
    for (Collider* c : root->GetComponentsInChildren<Collider>()) {
        if (!c->isTrigger()) {
            // All solid colliders belong to the root's body, so the items move as one piece with
            // it.
            EXPECT_EQ(c->attachedRigidbody(), root->GetComponent<Rigidbody>());
        }
    }
}

// The colliders carry their item's weight: a block rests on its face, a wheel lying flat on its
// tyre's side (not on its hub cell), and a block of the "NoCollision" layer falls through the ground.
TEST_F(TemplatePartsTest, ItemsRestOnTheirCollidersUnderGravity) {
    constexpr float kStep = 0.02f;
    // Set to the same length that is passed to Step below.
    Time::SetFixedDeltaTime(kStep);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    // The box is 1 high and centred at -0.5, so its top lies exactly at y = 0 and heights below
    // can be read as distance from the ground.
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});

    // Every item gets a root and a dynamic body of its own, so each falls alone. They are not
    // entered in a grid, since only the colliders matter here.
    const auto dropped = [&](ItemType type, Vector3 at, Quaternion turn) {
        GameObject* go = GameObject::Create("Root");
        go->transform()->SetPositionAndRotation(at, turn);
        go->AddComponent<Rigidbody>()->SetMass(10);
        go->AddComponent<Root>();
        GameObject* item = Instantiate(ItemTemplates::PathOf(type), go->transform());
        item->transform()->SetLocalPosition(Vector3::zero);
        return item;
    };
    GameObject* block = dropped(ItemType::WoodBlock, {0, 1, 0}, Quaternion::identity);
    GameObject* wheel = dropped(ItemType::Wheel, {5, 1, 0}, Quaternion::identity);
    GameObject* ghost = dropped(ItemType::NoCollisionBlock, {-5, 1, 0}, Quaternion::identity);
    // One hundred steps of 0.02 make two simulated seconds, in which the items drop from height 1
    // and settle.
    for (int i = 0; i < 100; ++i) Engine::Step(kStep);

    // Resting on its face, the centre stays half a cell, 0.25, above the ground.
    EXPECT_NEAR(block->transform()->position().y, 0.25f, 0.03f);
    // Half the tyre's width (0.175) plus the physics engine's hull margin; a cell box would give 0.25.
    EXPECT_GT(wheel->transform()->position().y, 0.15f);
    // The range from 0.15 to 0.235 has room for 0.175 plus a margin but excludes 0.25, the height
    // at which a cell-sized collider would rest.
    EXPECT_LT(wheel->transform()->position().y, 0.235f) << "the tyre, not the hub cell, touches the ground";
    // The ground reaches down to -1, so a centre below that has passed right through it.
    EXPECT_LT(ghost->transform()->position().y, -1.0f);
}

}  // namespace
