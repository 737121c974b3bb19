#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RestoreScene.h"
#include "blocks/connections/ConnectionRules.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/connections/Connection.h"
#include "core/paint/Paintable.h"
#include "core/paint/StandardPainter.h"
#include "core/templates/ItemTemplates.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "saves/RootSerializer.h"
#include "saves/restore/DeviceStateRestorer.h"
#include "saves/restore/LevelRestorer.h"
#include "tests/saves/restore/TemplateSaveTrip.h"

namespace {

// The same trip on the build scene's real item templates (shapes, paint surfaces, points).
class TemplateRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        ItemTemplates::RegisterAll();
        rules_ = std::make_unique<ConnectionRules>();
        ConnectionRules::SetInstance(rules_.get());
    }
    void TearDown() override {
        ConnectionRules::SetInstance(nullptr);
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }

    static MultiBlock* Place(Root& root, ItemType type, Point at) {
        MultiBlock* item = restore_test::PlaceTemplate(root, type, at);
        EXPECT_NE(item, nullptr);
        return item;
    }
    static Root* Ground() { return restore_test::TerrainRoot(); }

    std::unique_ptr<ConnectionRules> rules_;
};

TEST_F(TemplateRoundTrip, RealTemplatesComeBackWithGridColoursLinksAndBearings) {
    const Color red(0.8f, 0.1f, 0.1f, 1), blue(0.1f, 0.2f, 0.9f, 1), glass(0.3f, 0.9f, 0.9f, 0.5f);
    Root* ground = Ground();
    MultiBlock* wood = Place(*ground, ItemType::WoodBlock, {0, 0, 0});
    MultiBlock* cube = Place(*ground, ItemType::Cube, {1, 0, 0});
    MultiBlock* window = Place(*ground, ItemType::GlassBlock, {2, 0, 0});
    MultiBlock* sw = Place(*ground, ItemType::Switch, {3, 0, 0});
    MultiBlock* gate = Place(*ground, ItemType::LogicOr, {4, 0, 0});
    ASSERT_TRUE(wood && cube && window && sw && gate);
    ASSERT_FALSE(cube->PaintableRenderers.empty());
    DeviceStateRestorer::PaintRenderer(*cube->PaintableRenderers[0].get(), red, true);
    DeviceStateRestorer::PaintRenderer(*window->PaintableRenderers[0].get(), glass, false);
    ASSERT_TRUE(sw->Connection && gate->Connection);
    ASSERT_TRUE(rules_->CanConnect(*sw->Connection, *gate->Connection));
    rules_->Connect(*sw->Connection, *gate->Connection);
    Block* carrier = wood->Blocks[0].get();
    GameObject* bearing = Instantiate(std::string(ItemTemplates::kBearingPath), carrier->transform());
    ASSERT_NE(bearing, nullptr);
    bearing->transform()->SetLocalPosition({0, 0.25f, 0});
    carrier->SetBearing(bearing);
    bearing->GetComponentInChildren<Paintable>(true)->Paint(blue);
    Engine::Step(0.02f);

    std::map<Point, std::string> grid;
    ground->GetMatrix().ForEach([&](const Point& p, Block* b) { grid[p] = b->MultiBlock->GUID.ToString(); });
    const std::string switchPoint = sw->Connection->GUID.ToString();
    LevelSave save;
    save.Version = 5;
    ASSERT_TRUE(restore_test::SerializeGround(*ground, save));
    ASSERT_EQ(save.GroundRoot->Multiblocks.size(), 5u);
    ASSERT_EQ(save.GroundRoot->Bearings.size(), 1u);

    Engine::Reset();
    ItemTemplates::RegisterAll();
    Root* restored = Ground();
    std::vector<std::string> errors;
    Subscription errorSub = EventBus::AddListener("NewErrorMessage", [&](const EventArgs&) { errors.push_back("!"); });
    ASSERT_TRUE(restore_test::RestoreLevel(save, *restored));
    EXPECT_TRUE(errors.empty());

    std::map<Point, std::string> restoredGrid;
    restored->GetMatrix().ForEach([&](const Point& p, Block* b) { restoredGrid[p] = b->MultiBlock->GUID.ToString(); });
    EXPECT_EQ(restoredGrid, grid);
    auto at = [&](Point p) { return restored->GetMatrix().Get(p)->MultiBlock.get(); };
    EXPECT_TRUE(restore_test::SecondaryColorOf(*at({1, 0, 0})).ExactlyEquals(red));
    const Color windowColor = at({2, 0, 0})->PaintableRenderers[0]->sharedMaterial()->color();
    EXPECT_NEAR(windowColor.r, glass.r, 1e-6f);
    EXPECT_NEAR(windowColor.b, glass.b, 1e-6f);
    MultiBlock* newSwitch = at({3, 0, 0});
    EXPECT_EQ(newSwitch->Connection->GUID.ToString(), switchPoint);
    ASSERT_EQ(newSwitch->Connection->OutgoingConnections.size(), 1u);
    EXPECT_EQ(newSwitch->Connection->OutgoingConnections[0].Connection.get(), at({4, 0, 0})->Connection.get());
    GameObject* newBearing = restored->GetMatrix().Get({0, 0, 0})->GetBearingBySide(BlockSide::Up);
    ASSERT_NE(newBearing, nullptr);
    EXPECT_TRUE(newBearing->GetComponentInChildren<Paintable>(true)->Color.ExactlyEquals(blue));
}

}  // namespace
