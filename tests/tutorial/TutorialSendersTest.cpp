/*
 * Checks that events of the model reach a running TutorialManager through the hooks in
 * TutorialHooks. The fixture installs the four hooks before it creates the manager, and each hook
 * looks the manager up again when it is called, so it does nothing while there is none. The single
 * test depends on its order: objects made before StartTutorial must leave the lists empty, and
 * later ones must appear after an engine step and then drive the script's hover step.
 */
#include "blocks/engines/GasEngine.h"
#include "core/TutorialHooks.h"
#include "core/connections/Connection.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/TutorialAimTriggers.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialScript.h"

namespace {

// The model's senders with the hooks installed as the composition does, reaching a running manager.
class TutorialSenders : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        TutorialHooks::IsTutorial = [] {
            const TutorialManager* t = TutorialManager::Instance();
            return t && t->IsTutorial;
        };
        TutorialHooks::PutBlockToRoot = [](Root& root, const Point& cell) {
            if (TutorialManager* t = TutorialManager::Instance()) t->OnPutBlockToRoot(root, cell);
        };
        TutorialHooks::AddConnection = [](Connection* c) {
            if (TutorialManager* t = TutorialManager::Instance()) t->AddConnection(c);
        };
        TutorialHooks::AddEngine = [](GameObject* e) {
            if (TutorialManager* t = TutorialManager::Instance()) t->AddEngine(e);
        };
        manager = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    }
    void TearDown() override {
        // The hooks are static, so without this reset they would stay installed for whichever test
        // runs next in the process.
        TutorialHooks::IsTutorial = nullptr;
        TutorialHooks::PutBlockToRoot = nullptr;
        TutorialHooks::AddConnection = nullptr;
        TutorialHooks::AddEngine = nullptr;
        TutorialFixture::TearDown();
    }
    TutorialManager* manager = nullptr;
};

TEST_F(TutorialSenders, ConnectionsEnginesAndCellsRegisterOnlyWhileItRuns) {
    GameObject::Create("Before")->AddComponent<Connection>();
    GameObject::Create("EngineBefore")->AddComponent<GasEngine>();
    // Registration happens as components start, so the lists prove nothing until a step has run.
    Engine::Step(0.02f);
    EXPECT_TRUE(manager->Connections.empty());
    EXPECT_TRUE(manager->Engines.empty());

    // The first step waits for connection 0. The empty second one gives the script somewhere to
    // go, so that index 1 can be observed.
    manager->WriteScript = [](TutorialScript& s) {
        s.Add(nullptr, std::make_unique<TutorialHoverConnectionStep>(s.machine(), *TutorialManager::Instance(), 0));
        s.Add(nullptr);
    };
    manager->StartTutorial();
    auto* first = GameObject::Create("First")->AddComponent<Connection>();
    auto* second = GameObject::Create("Second")->AddComponent<Connection>();
    Engine::Step(0.02f);
    ASSERT_EQ(manager->Connections.size(), 2u) << "registered as they start, in start order";
    EXPECT_EQ(manager->Connections[0].get(), first);
    second->Hover(true);
    EXPECT_EQ(manager->CurrentStepIndex(), 0) << "hovering connection 1";
    first->Hover(true);
    EXPECT_EQ(manager->CurrentStepIndex(), 1) << "hovering connection 0";

    GameObject* engine = GameObject::Create("Engine");
    engine->AddComponent<GasEngine>();
    Engine::Step(0.02f);
    ASSERT_EQ(manager->Engines.size(), 1u);
    EXPECT_EQ(manager->Engines[0].get(), engine);

    Root* body = MakeRoot("Body");
    GameObject* go = GameObject::Create("Item", body->transform());
    // The position has to be set before Put, and the manager must report this same cell.
    go->transform()->SetLocalPosition(Root::LocalPositionFromPoint({2, 1, 0}));
    auto* placed = go->AddComponent<MultiBlock>();
    placed->Blocks.emplace_back(go->AddComponent<Block>());
    ASSERT_TRUE(body->Put(*placed, false));
    EXPECT_EQ(manager->FirstCellByRoot.at(-1), Point(2, 1, 0)) << "a Root not listed is filed under -1";
}

}  // namespace
