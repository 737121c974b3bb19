/*
 * Checks the item templates against what the build scene, the grid, the signal rules and the
 * colour save expect of them. The fixture registers all templates on a reset engine, and Place
 * then copies one under a Root for a test to inspect. Expected values are written out here, in
 * kPaths, the signal sets and the renderer rows, apart from the production tables. Adding or
 * reordering a kind therefore means changing both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "core/Block.h"
#include "core/Decoration.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/connections/Connection.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/connections/SignalSender.h"
#include "core/paint/Paintable.h"
#include "core/paint/StandardPainter.h"
#include "core/templates/ItemLayers.h"
#include "core/templates/ItemTemplateTable.h"
#include "core/templates/ItemTemplates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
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
#include "engine/scene/Transform.h"

namespace {

class ItemTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset has to come first, because it drops the layer names that registering the templates
        // hands out.
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        ItemTemplates::RegisterAll();
    }
    void TearDown() override {
        // Puts an empty factory on every kind, so that a device hook set in one test cannot shape
        // the templates of the next.
        for (int i = 0; i < kItemTypeCount; ++i) ItemTemplates::SetDeviceFactory(ItemType(i), {});
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }

    Root* MakeRoot() { return GameObject::Create("Root")->AddComponent<Root>(); }

    // An instance of the kind's template under `root` with its origin cell at `at`.
    MultiBlock* Place(ItemType type, Root* root, Point at = {}) {
        // The copy is parented to the root straight away, so the local position set below is
        // measured in the root's frame.
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), root->transform());
        if (!go) return nullptr;
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(at));
        auto* item = go->GetComponent<MultiBlock>();
        // Links the item to its root but does not enter it in the grid; the caller does that with
        // Put. This is why several tests can place many items on the default cell without a clash.
        if (item) item->SetRoot(root);
        return item;
    }

    // Leaves decorations out, since the tests using this list need a MultiBlock and a decoration
    // template has none.
    static std::vector<ItemType> ItemKinds() {
        std::vector<ItemType> out;
        for (const ItemTemplateSpec& desc : ItemTemplateTable())
            if (!desc.decoration) out.push_back(desc.type);
        return out;
    }
};

// The kinds and template names the build scene loads, in its registration order.
struct PathRow {
    ItemType type;
    // Relative to "Prefabs/Items/", which the test puts in front before comparing.
    const char* path;
};
// Row order is part of the expectation: row i here is compared with row i of the template table,
// so a new kind must be inserted at the same place in both.
const PathRow kPaths[] = {
    {ItemType::WoodBlock, "WoodBlockPrefab"},
    {ItemType::StoneBlock, "StoneBlockPrefab"},
    {ItemType::GlassBlock, "GlassPrefab"},
    {ItemType::MetalBlock, "MetalBlockPrefab"},
    {ItemType::Wheel, "Wheels/WheelMultiblockPrefab"},
    {ItemType::WheelBig, "Wheels/BigWheelMultiblockPrefab"},
    {ItemType::WheelMilitary, "Wheels/WheelBTRPrefab"},
    {ItemType::WheelPlane, "Wheels/WheelPlanePrefab"},
    {ItemType::WheelThin, "Wheels/WheelThinPrefab"},
    {ItemType::Cannon, "CannonPrefab"},
    {ItemType::DriverSeat, "DriverSeatPrefab"},
    {ItemType::Engine, "EnginePrefab"},
    {ItemType::Thruster, "JetEnginePrefab"},
    {ItemType::Flank, "FlankPrefab"},
    {ItemType::Ladder, "LadderPrefab"},
    {ItemType::SmallPipeShort, "Pipes/PipeDirectPrefab"},
    {ItemType::SmallPipeBend, "Pipes/SmallPipeBendPrefab"},
    {ItemType::SmallPipeCorner, "Pipes/SmallPipeCornerPrefab"},
    {ItemType::SmallPipeTee, "Pipes/SmallPipeTeePrefab"},
    {ItemType::Switch, "SwitcherPrefab"},
    {ItemType::PushButton, "ButtonPrefab"},
    {ItemType::Sensor, "SensorPrefab"},
    {ItemType::Duck, "DuckPrefab"},
    {ItemType::DuckPond, "DuckPondPrefab"},
    {ItemType::Cube, "Paintable/PaintableBlockPrefab"},
    {ItemType::Edge, "Paintable/PaintableEdge"},
    {ItemType::Inner, "Paintable/PaintableInner"},
    {ItemType::Corner, "Paintable/PaintableCorner"},
    {ItemType::RailsLine, "RailsPrefab"},
    {ItemType::RailsCross, "RailsCross"},
    {ItemType::Controller, "ControllerPrefab"},
    {ItemType::SciFiCab, "SciFiCabPrefab"},
    {ItemType::VK1_A_Jet, "VK1JetPrefab"},
    {ItemType::SmallPipeCross, "Pipes/PipeCrossPrefab"},
    {ItemType::SmallPipeSixWay, "Pipes/Pipe6WaysPrefab"},
    {ItemType::StrutArcMetal, "StrutArcMetalPrefab"},
    {ItemType::StrutLineMetal, "StrutLineMetalPrefab"},
    {ItemType::Pixel, "PixelPrefab"},
    {ItemType::FlashLights, "FlashLightsPrefab"},
    {ItemType::LogicAnd, "Logic/LogicAndPrefab"},
    {ItemType::LogicOr, "Logic/LogicOrPrefab"},
    {ItemType::LogicXor, "Logic/LogicXorPrefab"},
    {ItemType::LogicNand, "Logic/LogicNandPrefab"},
    {ItemType::LogicNor, "Logic/LogicNorPrefab"},
    {ItemType::LogicNxor, "Logic/LogicNxorPrefab"},
    {ItemType::SimpleModBlock, "Mods/SimpleModBlockPrefab"},
    {ItemType::WheelModBlock, "Mods/WheelModPrefab"},
    {ItemType::Timer, "Logic/TimerPrefab"},
    {ItemType::StrobeLights, "StrobeLightPrefab"},
    {ItemType::TV, "Camera/TVPrefab"},
    {ItemType::Camera, "Camera/CameraPrefab"},
    {ItemType::Sign, "SignPrefab"},
    {ItemType::SpeechBlock, "SpeechBlockPrefab"},
    {ItemType::Barrel, "BarrelPrefab"},
    {ItemType::GlassCab1, "GlassCabs/GlassCab1Prefab"},
    {ItemType::GlassCab2, "GlassCabs/GlassCab2Prefab"},
    {ItemType::GlassCab3, "GlassCabs/GlassCab3Prefab"},
    {ItemType::HoverEngine, "HoverEnginePrefab"},
    {ItemType::Beacon, "BeaconPrefab"},
    {ItemType::HeadLamp, "HeadLampPrefab"},
    {ItemType::PassengerSeat, "PassSeatPrefab"},
    {ItemType::Suspension, "Suspension/SuspensionFirstBasePrefab"},
    {ItemType::MonsterWheel, "Wheels/MonsterWheelPrefab"},
    {ItemType::GoldenBlock, "GoldenBlocks/GoldenBlock"},
    {ItemType::GoldenCorner, "GoldenBlocks/GoldenCorner"},
    {ItemType::GoldenEdge, "GoldenBlocks/GoldenEdge"},
    {ItemType::GoldenInner, "GoldenBlocks/GoldenInner"},
    {ItemType::PotatoGun, "Guns/PotatoGunPrefab"},
    {ItemType::X7Wheel, "Wheels/X7WheelPrefab"},
    {ItemType::Shield, "ShieldPrefab"},
    {ItemType::SquareTile, "Decorations/SquareTilePrefab"},
    {ItemType::CubeTile, "Decorations/CubeTilePrefab"},
    {ItemType::NoCollisionBlock, "NoCollisionBlockPrefab"},
    {ItemType::Mortar, "Guns/MortarPrefab"},
    {ItemType::SuspensionSecondBase, "Suspension/SuspensionSecondBasePrefab"},
};

TEST_F(ItemTemplatesTest, EveryLoadedPathIsRegisteredInTheBuildOrder) {
    const auto& table = ItemTemplateTable();
    // Has to stop the test on a mismatch, as the loop below uses one index for both tables and
    // could otherwise read past the end of kPaths.
    ASSERT_EQ(table.size(), std::size(kPaths));
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(kPaths[i].path);
        EXPECT_EQ(table[i].type, kPaths[i].type);
        // For the first row the full path is "Prefabs/Items/WoodBlockPrefab".
        EXPECT_EQ(ItemTemplates::PathOf(kPaths[i].type), std::string("Prefabs/Items/") + kPaths[i].path);
        EXPECT_TRUE(Resources::IsRegistered(ItemTemplates::PathOf(kPaths[i].type)));
    }
    // The bearing has a template but no row in the table, so the loop above does not cover it.
    EXPECT_TRUE(Resources::IsRegistered("Prefabs/Items/BearingPrefab"));
    struct NoTemplate {
        ItemType type;
        const char* why;
    };
    // Kinds that exist in the enum but have nothing to instantiate, each for another reason. The
    // reason is used only as trace text when a check fails.
    const NoTemplate none[] = {
        {ItemType::SmallPipeLong, "listed kind without a tool"},
        {ItemType::Inverter, "no template and no rule"},
        {ItemType::RectTile, "decoration kind without a tool"},
        {ItemType::PaintWhite, "paints are tools"},
        {ItemType::Nothing, "the empty hand"},
    };
    for (const NoTemplate& n : none) {
        SCOPED_TRACE(n.why);
        // The answer for such a kind is an empty path, which callers can test before loading.
        EXPECT_TRUE(ItemTemplates::PathOf(n.type).empty());
    }
}

// The build scene loads what its own table names: both tables must agree row for row.
TEST_F(ItemTemplatesTest, TheBuildScenesTableFindsEveryTemplate) {
    const auto rows = ItemRegistrationTable::Rows();
    // Together with the lookup of every row below, the equal size keeps either table from having a
    // kind the other lacks, as long as no kind is listed twice.
    EXPECT_EQ(rows.size(), ItemTemplateTable().size());
    for (const ItemRegistrationRow& row : rows) {
        SCOPED_TRACE(std::string(ItemTypeName(row.Type)));
        const std::string path = ItemRegistrationTable::TemplatePath(row.Type);
        EXPECT_EQ(path, ItemTemplates::PathOf(row.Type));
        EXPECT_TRUE(Resources::IsRegistered(path));
        const ItemTemplateSpec* desc = FindItemTemplateSpec(row.Type);
        // Asserted because the next line dereferences it; a kind without a spec yields null.
        ASSERT_NE(desc, nullptr);
        // The tool kind and the decoration flag are two records of one fact. If they drifted
        // apart, the build scene would handle a decoration as an item or the reverse.
        EXPECT_EQ(desc->decoration, row.Tool == BuildToolKind::Decoration);
    }
    // Both constants become strings so that their text is compared, whatever type they are
    // declared with.
    EXPECT_EQ(std::string(ItemRegistrationTable::kBearingTemplatePath), std::string(ItemTemplates::kBearingPath));
}

TEST_F(ItemTemplatesTest, EveryItemPutsItsCellsIntoTheGrid) {
    Root* root = MakeRoot();
    int x = 0;
    size_t expectedCells = 0;
    for (ItemType type : ItemKinds()) {
        SCOPED_TRACE(std::string(ItemTypeName(type)));
        const ItemTemplateSpec* desc = FindItemTemplateSpec(type);
        // Items stand in a row along X, eight cells apart: the first at 0, the second at 8, the
        // third at 16. Overlapping neighbours would spoil the cell count at the end.
        const Point at(x, 0, 0);
        x += 8;  // wide enough for every footprint
        MultiBlock* item = Place(type, root, at);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ItemType, type);
        ASSERT_GE(item->Blocks.size(), 1u);
        // Blocks and the spec's cells run in parallel, so the loop below can use one index for
        // both.
        ASSERT_EQ(item->Blocks.size(), desc->cells.size());
        // Taken before Put, because Put reports a clash by changing the object's name.
        const std::string name = item->gameObject()->name();
        ASSERT_TRUE(root->Put(*item, false));
        // A trailing "x" means two cells of the item fell into one grid cell.
        EXPECT_EQ(item->gameObject()->name(), name);
        expectedCells += desc->cells.size();
        for (size_t i = 0; i < item->Blocks.size(); ++i) {
            const Block* block = item->Blocks[i].get();
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(block->IsInGrid());
            const Point& c = desc->cells[i];
            // A cell's grid point is the item's point plus the cell's offset: an item at (16, 0,
            // 0) with a cell at (0, 1, 0) must fill (16, 1, 0).
            EXPECT_EQ(block->PointInRoot, Point(at.X + c.X, at.Y + c.Y, at.Z + c.Z));
            EXPECT_EQ(block->MultiBlock.get(), item);
            // Block indices count from 0 in list order, unlike connection indices, which start at
            // 1.
            EXPECT_EQ(block->Index, int(i));
        }
    }
    // The grid must hold exactly the sum of all footprints. A smaller number would mean that two
    // items claimed the same cell.
    EXPECT_EQ(root->GetMatrix().size(), expectedCells);
}

// Senders, receivers and logic kinds of the signal rules; the plain points join by other rules.
const std::set<ItemType> kSenders{ItemType::PushButton, ItemType::Switch, ItemType::Sensor};
// Kinds whose connection point takes signals in. The logic kinds receive too but have their own
// set, because they also send.
const std::set<ItemType> kReceivers{
    ItemType::Pixel,       ItemType::FlashLights, ItemType::Cannon,       ItemType::Controller, ItemType::VK1_A_Jet,
    ItemType::Thruster,    ItemType::Engine,      ItemType::StrobeLights, ItemType::SpeechBlock, ItemType::HoverEngine,
    ItemType::Beacon,      ItemType::PotatoGun,   ItemType::Shield,       ItemType::Mortar,
    ItemType::HeadLamp,  // has a signal input although no rule reaches it
};
// Each of these both sends and receives through one and the same point.
const std::set<ItemType> kLogic{ItemType::LogicAnd, ItemType::LogicOr,   ItemType::LogicXor, ItemType::LogicNand,
                                ItemType::LogicNor, ItemType::LogicNxor, ItemType::Timer};
// These have a connection point that neither sends nor receives, so both flags must be false on
// it.
const std::set<ItemType> kPlain{ItemType::DriverSeat, ItemType::PassengerSeat, ItemType::Camera, ItemType::TV};

TEST_F(ItemTemplatesTest, ConnectionPointsCarryWhatTheRulesNeed) {
    Root* root = MakeRoot();
    for (ItemType type : ItemKinds()) {
        SCOPED_TRACE(std::string(ItemTypeName(type)));
        MultiBlock* item = Place(type, root);
        ASSERT_NE(item, nullptr);
        const std::vector<::Connection*> points = item->GetConnections();
        // The flag includes inactive children. Comparing this count with the item's own list
        // reveals a point that exists in the hierarchy but was not listed.
        const auto all = item->gameObject()->GetComponentsInChildren<::Connection>(true);
        EXPECT_EQ(points.size(), all.size()) << "every point is listed by its item";
        const bool sends = kSenders.count(type) || kLogic.count(type);
        const bool receives = kReceivers.count(type) || kLogic.count(type);
        // Strobe lights have one point per element, seven in all. Any other kind named in one of
        // the sets has exactly one, even a logic kind that does both jobs, and the remaining kinds
        // have none.
        const size_t want = type == ItemType::StrobeLights                      ? 7
                            : (sends || receives || kPlain.count(type)) ? 1
                                                                        : 0;
        ASSERT_EQ(points.size(), want);
        for (size_t i = 0; i < points.size(); ++i) {
            const ::Connection* c = points[i];
            EXPECT_EQ(c->Type, type);
            // Compared with the copy's own object, so a reference still aimed at the prototype
            // would fail.
            EXPECT_EQ(c->MainObject.get(), item->gameObject());
            // Connection indices start at 1: the point at position 0 has Index 1.
            EXPECT_EQ(c->Index, int(i) + 1);
            EXPECT_EQ(c->IsSignalSender, sends);
            EXPECT_EQ(c->IsSignalReceiver, receives);
            // The flag and the component must agree in both directions. A flag without its
            // component would announce a signal end that is not there.
            EXPECT_EQ(c->GetComponent<SignalSender>() != nullptr, sends);
            EXPECT_EQ(c->GetComponent<MultiSignalReceiver>() != nullptr, receives);
            EXPECT_GE(c->LimitIncomingConnections, 1);
            EXPECT_EQ(c->gameObject()->layer(), LayerMask::NameToLayer(ItemLayers::Connection));
        }
        // With several points the single Connection reference is not used, so the check is limited
        // to items that have just one.
        if (want == 1) {
            EXPECT_EQ(item->Connection.get(), points[0]) << "a single point is the item's Connection";
        }
    }
}

TEST_F(ItemTemplatesTest, ControllerDeviceChildAndItsConnectionSibling) {
    MultiBlock* item = Place(ItemType::Controller, MakeRoot());
    ASSERT_NE(item, nullptr);
    // Looked up by name, so renaming this child in the template breaks the lookup.
    Transform* device = item->transform()->Find("Controller");
    ASSERT_NE(device, nullptr);
    auto* proxy = device->gameObject()->GetComponent<MultiBlockProxy>();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->MultiBlock.get(), item) << "the proxy points at the copy, not the prototype";
    // Searched from the device's parent: the point must be a sibling of the device, not a child of
    // it.
    Transform* point = device->parent()->Find("ControllerConnection");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->gameObject()->GetComponent<::Connection>(), item->Connection.get());
}

// Paint surfaces as the colour save and restore index them.
TEST_F(ItemTemplatesTest, PaintableRenderersMatchTheColourRules) {
    struct Row {
        ItemType type;
        size_t renderers;  // exact count of PaintableRenderers
        size_t paintables, standardPainters;
        const char* why;
    };
    // The counts show how renderers are shared out. The push button has two renderers under one
    // Paintable, while each of the seven strobe elements has its own. In the cab one renderer
    // belongs to a Paintable and the other to a StandardPainter.
    const Row rows[] = {
        {ItemType::PushButton, 2, 1, 0, "colour 2 after the renderers is the emission colour"},
        {ItemType::StrobeLights, 7, 7, 0, "seven colours, one per strobe element"},
        {ItemType::HoverEngine, 3, 1, 0, "renderers 0 to 2 all take colour 0"},
        {ItemType::SciFiCab, 2, 1, 1, "renderer 0 secondary, renderer 1 main colour"},
        {ItemType::GlassBlock, 1, 0, 1, "the StandardPainter paints colour 0"},
        {ItemType::GlassCab1, 1, 0, 1, "the StandardPainter paints colour 0"},
        {ItemType::GlassCab2, 1, 0, 1, "the StandardPainter paints colour 0"},
        {ItemType::GlassCab3, 1, 0, 1, "the StandardPainter paints colour 0"},
        {ItemType::Suspension, 1, 1, 0, "renderer 0"},
        {ItemType::SuspensionSecondBase, 1, 1, 0, "renderer 0"},
        {ItemType::SpeechBlock, 1, 1, 0, "renderer 0"},
        {ItemType::HeadLamp, 1, 1, 0, "renderer 0"},
        {ItemType::PassengerSeat, 1, 1, 0, "renderer 0"},
        {ItemType::Shield, 1, 1, 0, "renderer 0"},
        {ItemType::VK1_A_Jet, 1, 1, 0, "one per paintable renderer"},
        {ItemType::Engine, 1, 1, 0, "one per paintable renderer"},
        {ItemType::DriverSeat, 2, 1, 0, "one per paintable renderer"},
        {ItemType::Switch, 1, 1, 0, "one per paintable renderer"},
        {ItemType::Cube, 1, 1, 0, "one per paintable renderer"},
        {ItemType::WheelMilitary, 1, 1, 0, "one per paintable renderer"},
        {ItemType::Thruster, 0, 0, 0, "saved without colours"},
        {ItemType::WoodBlock, 0, 0, 0, "saved without colours"},
        {ItemType::FlashLights, 0, 0, 0, "painted through its device colour"},
    };
    Root* root = MakeRoot();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(ItemTypeName(r.type)) + ": " + r.why);
        MultiBlock* item = Place(r.type, root);
        ASSERT_NE(item, nullptr);
        // Asserted because a saved colour is matched to a renderer by its index, so an extra or
        // missing renderer would shift the colours that follow.
        ASSERT_EQ(item->PaintableRenderers.size(), r.renderers);
        EXPECT_EQ(item->Paintables.size(), r.paintables);
        EXPECT_EQ(item->StandardPainters.size(), r.standardPainters);
        // Every saved renderer is reachable by a painter, and a secondary one has the property.
        std::set<const Renderer*> secondary, standard;
        // Gathers the renderers each sort of painter reaches, by address, so the loop below can
        // tell which one owns a given renderer.
        for (const auto& p : item->Paintables)
            for (const auto& ren : p->Renderers) secondary.insert(ren.get());
        for (const auto& p : item->StandardPainters)
            for (const auto& ren : p->Renderers) standard.insert(ren.get());
        for (size_t i = 0; i < item->PaintableRenderers.size(); ++i) {
            SCOPED_TRACE("renderer " + std::to_string(i));
            const Renderer* renderer = item->PaintableRenderers[i].get();
            ASSERT_NE(renderer, nullptr);
            // A reference left pointing into the prototype would not be below this copy's
            // transform.
            EXPECT_TRUE(renderer->transform()->IsChildOf(item->transform()));
            // Exactly one sort of painter may own a renderer. A sum of 0 means that its colour
            // could not be restored, and 2 that both sorts of painter would write to it.
            ASSERT_TRUE(secondary.count(renderer) + standard.count(renderer) == 1);
            if (secondary.count(renderer)) {
                // Without this property a Paintable in secondary mode has no colour slot on the
                // material to write to.
                EXPECT_TRUE(renderer->sharedMaterial()->HasProperty("_SecondaryColor"));
            }
        }
        // The counts alone would also pass with the two cab renderers swapped, so the order is
        // pinned here: index 1 is the one painted through the main colour.
        if (r.type == ItemType::SciFiCab) {
            EXPECT_TRUE(standard.count(item->PaintableRenderers[1].get()));
        }
    }
}

}  // namespace
