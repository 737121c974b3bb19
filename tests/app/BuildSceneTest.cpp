#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "app/BuildScene.h"
#include "app/BuildSceneDemo.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/connections/ConnectionsManager.h"
#include "blocks/logic/Logic.h"
#include "blocks/switches/Switcher.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/components/TerrainRootProxy.h"
#include "core/connections/Connection.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "saves/SaveManager.h"

namespace {

MultiBlock* FindPlaced(const Root& ground, ItemType type) {
    for (MultiBlock* placed : ground.GetMultiBlocks())
        if (placed->ItemType == type) return placed;
    return nullptr;
}

// The build scene loaded and its demo run to the end; the world's ground Root.
class BuildSceneDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        BuildScene::Register();
        ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
        demo = GameObject::FindObjectOfType<BuildSceneDemo>();
        ASSERT_NE(demo, nullptr);
        for (int frame = 0; frame < 600 && !demo->Done; ++frame) Engine::Step(0.02f);
        ASSERT_TRUE(demo->Done);
        ground = SaveManager::Instance().GroundRoot.get();
        ASSERT_NE(ground, nullptr);
    }
    void TearDown() override {
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }

    BuildSceneDemo* demo = nullptr;
    Root* ground = nullptr;
};

TEST_F(BuildSceneDemoTest, OpensAWorldAndPlacesTheDemoThroughTheController) {
    EXPECT_TRUE(ground->gameObject()->CompareTag("Terrain"));
    EXPECT_EQ(demo->Placed, static_cast<int>(BuildScene::DemoList().size()));
    for (const BuildScene::DemoItem& item : BuildScene::DemoList()) {
        SCOPED_TRACE(std::string(ItemTypeName(item.Type)));
        EXPECT_NE(FindPlaced(*ground, item.Type), nullptr);
    }
    EXPECT_EQ(MultiblocksManager::Instance()->Count(), BuildScene::DemoList().size());

    // From now on the player's camera aims the tools.
    Engine::Step(0.02f);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(demo->Eye->position(), Camera::main()->transform()->position());
}

// The demo's switch wired to its AND gate in the scene as built: the registry knows both points, the
// rules draw the link from the scene's line template, and the scene's ticker carries the signal.
TEST_F(BuildSceneDemoTest, ASwitchWiredToAGatePassesItsSignal) {
    int groundColliders = 0;
    for (Collider* c : ground->GetComponentsInChildren<Collider>()) {
        if (!c->CompareTag("Terrain")) continue;  // the placed items' colliders
        ++groundColliders;
        EXPECT_NE(c->GetComponent<TerrainRootProxy>(), nullptr) << "each ground collider leads to the ground grid";
    }
    EXPECT_GT(groundColliders, 0);

    MultiBlock* switchItem = FindPlaced(*ground, ItemType::Switch);
    MultiBlock* gateItem = FindPlaced(*ground, ItemType::LogicAnd);
    ASSERT_TRUE(switchItem && gateItem);
    Switcher* sw = switchItem->GetComponentInChildren<Switcher>(true);
    Logic* gate = gateItem->GetComponentInChildren<Logic>(true);
    ASSERT_TRUE(sw && gate) << "the templates carry their devices";
    Connection* from = switchItem->Connection.get();
    Connection* to = gateItem->Connection.get();
    ASSERT_TRUE(from && to);
    ConnectionsManager* registry = ConnectionsManager::Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->GetConnection(from->GUID.ToString()), from);
    EXPECT_EQ(registry->GetConnection(to->GUID.ToString()), to);

    ConnectionRules* rules = ConnectionRules::Instance();
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(rules->CanConnect(*from, *to));
    rules->Connect(*from, *to);
    ASSERT_EQ(from->OutgoingConnections.size(), 1u);
    const LineRenderer* line = from->OutgoingConnections[0].LineRenderer.get();
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->startWidth, 0.02f) << "drawn from the scene's line template";

    EXPECT_FALSE(gate->IsOn());
    sw->SetIsOn(true);
    for (int frame = 0; frame < 10; ++frame) Engine::Step(0.025f);
    EXPECT_TRUE(gate->IsOn()) << "the ticker moved the switch's signal through the gate";
    sw->SetIsOn(false);
    for (int frame = 0; frame < 10; ++frame) Engine::Step(0.025f);
    EXPECT_FALSE(gate->IsOn());
}

}  // namespace
