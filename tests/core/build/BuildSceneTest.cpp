/*
 * Loads the build scene by its registered name, steps the engine until the scene's demo reports
 * done, and then compares the ground Root and the MultiblocksManager with the demo list. The last
 * step checks that the demo's eye has moved to the main camera.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/build/BuildScene.h"
#include "core/build/BuildSceneDemo.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "saves/SaveManager.h"

namespace {

TEST(BuildSceneDemo, OpensAWorldAndPlacesTheDemoThroughTheController) {
    Engine::Reset();
    BuildScene::Register();
    ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));

    BuildSceneDemo* demo = GameObject::FindObjectOfType<BuildSceneDemo>();
    ASSERT_NE(demo, nullptr);
    // At 0.02 s a step, 600 steps give the demo 12 simulated seconds. One that never finishes
    // fails at the next assertion instead of hanging the run.
    for (int frame = 0; frame < 600 && !demo->Done; ++frame) Engine::Step(0.02f);
    ASSERT_TRUE(demo->Done);

    Root* ground = SaveManager::Instance().GroundRoot.get();
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->gameObject()->CompareTag("Terrain"));
    EXPECT_EQ(demo->Placed, static_cast<int>(BuildScene::DemoList().size()));
    for (const BuildScene::DemoItem& item : BuildScene::DemoList()) {
        SCOPED_TRACE(std::string(ItemTypeName(item.Type)));
        bool found = false;
        // One item of the kind is enough here. Only the totals, Placed and the manager's Count,
        // notice a missing second item of the same kind.
        for (MultiBlock* placed : ground->GetMultiBlocks()) found = found || placed->ItemType == item.Type;
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(MultiblocksManager::Instance()->Count(), BuildScene::DemoList().size());

    // From now on the player's camera aims the tools.
    Engine::Step(0.02f);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(demo->Eye->position(), Camera::main()->transform()->position());
    Engine::Reset();
    Debug::SetStderrEnabled(true);
}

}  // namespace
