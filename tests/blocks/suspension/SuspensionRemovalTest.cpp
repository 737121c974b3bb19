/*
 * Checks what becomes of a suspension's two halves when items are deleted, and how the second half
 * is named in joint hashes and network builds. The fixture sets up a registry and a build
 * controller, and records each Root announced through "RegisterRoot". MakeSuspension builds a
 * suspension and returns the Root of its second part; RunDeletion then starts a deletion and steps
 * the engine until the controller has finished.
 */
#include "../DeviceScene.h"

#include "app/DependencyInjector.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "core/Block.h"
#include "core/MultiblocksManager.h"
#include "core/build/BuildController.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/events/SpawnItemEventArgs.h"
#include "player/BlockPlacementTool.h"
#include "core/events/DeleteFromNetworkEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "engine/physics/ConfigurableJoint.h"

namespace {

class SuspensionRemoval : public DeviceScene {
protected:
    // The hooks are installed and the registry is created before the controller, so both are in
    // place when a test builds or deletes something. `made` gathers announced Roots; the carrying
    // Root from MakeRoot does not show up in it.
    void SetUp() override {
        DeviceScene::SetUp();
        DependencyInjector::InstallHooks();
        EventBus::Instance();
        GameObject::Create("Registry")->AddComponent<MultiblocksManager>();
        controller = GameObject::Create("BuildController")->AddComponent<BuildController>();
        rootsSub = EventBus::AddListener("RegisterRoot", [this](const EventArgs& e) {
            if (auto* a = e.As<RootEventArgs>()) made.push_back(a->Root);
        });
    }

    // A suspension on a carrying Root with its second part built; the second part's Root.
    Root* MakeSuspension() {
        // Expects `made` to be empty on entry, so a test that calls this twice must clear it in
        // between. The wood block keeps the carrying Root from running empty when the suspension
        // is deleted, and tests read that Root afterwards.
        carrying = MakeRoot({0, 1, 0}, false, true);
        Place(*carrying, ItemType::WoodBlock, {0, -1, 0});
        suspension = DeviceOf<Suspension>(*Place(*carrying, ItemType::Suspension));
        // The second part is not there right after placing; it is built during this first step.
        Steps(1);
        EXPECT_TRUE(suspension->initialized());
        EXPECT_EQ(made.size(), 1u);
        return made.empty() ? nullptr : made[0];
    }

    // A deletion can spread over several steps. The loop waits for it but gives up after 40, so a
    // deletion that never ends fails the checks instead of hanging the run. Two more steps leave
    // time for work that follows the deletion.
    void RunDeletion(MultiBlock* item, bool announce) {
        controller->DeleteMultiblock(item, announce, {}, {}, {}, 0);
        for (int i = 0; i < 40 && controller->IsDeleting; ++i) Steps(1);
        Steps(2);
    }

    BuildController* controller = nullptr;
    Root* carrying = nullptr;
    Suspension* suspension = nullptr;
    std::vector<Root*> made;
    Subscription rootsSub;
};

}  // namespace

TEST_F(SuspensionRemoval, ALocalDeletionTakesTheSecondBaseAPeersRepeatDoesNot) {
    Root* sprung = MakeSuspension();
    ASSERT_NE(sprung, nullptr);
    // A Ref tests false once its object is destroyed, while a raw pointer would dangle. That is
    // how the test can ask after the deletion whether the Root and the joint are gone.
    Ref<Root> sprungRef(sprung);
    Ref<ConfigurableJoint> joint(suspension->ConfigurableJoint.get());
    ASSERT_TRUE(joint);
    MultiBlock* item = suspension->GetComponent<MultiBlock>();
    std::vector<std::string> announced;
    Subscription s = EventBus::AddListener("MultiblockDeleted", [&](const EventArgs& e) {
        announced.push_back(e.As<DeleteFromNetworkEventArgs>()->MultiblockGuid);
    });
    // Both names are copied now because the suspension and its item no longer exist after the
    // deletion.
    const std::string secondGuid = suspension->SecondBaseGUID;
    const std::string firstGuid = item->GUID.ToString();

    RunDeletion(item, true);
    EXPECT_FALSE(joint) << "the joint goes at once";
    EXPECT_TRUE(carrying->SuspensionJoints.empty());
    EXPECT_FALSE(sprungRef) << "the second base's Root was emptied and destroyed";
    EXPECT_EQ(MultiblocksManager::Instance()->GetMultiBlock(secondGuid), nullptr);
    // Both lists are sorted, so the test does not depend on which half is announced first.
    std::sort(announced.begin(), announced.end());
    std::vector<std::string> both{firstGuid, secondGuid};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(announced, both) << "both halves are reported";

    // A peer's deletion of a suspension: the peer sends the second base's deletion itself.
    made.clear();
    // This suspension gets a carrying Root of its own. Passing false for `announce` below makes
    // its deletion one that came from a peer.
    Root* again = MakeSuspension();
    ASSERT_NE(again, nullptr);
    Ref<Root> againRef(again);
    RunDeletion(suspension->GetComponent<MultiBlock>(), false);
    EXPECT_TRUE(againRef);
    EXPECT_EQ(again->GetMatrix().size(), 1u) << "the second base stays";
}

TEST_F(SuspensionRemoval, ASplitKeepsThePartHoldingTheSecondBase) {
    Root* sprung = MakeSuspension();
    ASSERT_NE(sprung, nullptr);
    ASSERT_TRUE(sprung->SuspensionSecondBase);
    // At this point the second part holds just the base, so index 0 is the base itself.
    MultiBlock* base = sprung->GetMultiBlocks().at(0);
    const Point at = base->Blocks[0]->PointInRoot;
    // A bar on the second part going -X from the base: base, a, b, c. Cutting b leaves c alone.
    std::vector<MultiBlock*> bar;
    for (int i = 1; i <= 3; ++i) {
        // Cells count down along X from the base: with the base at X, a is at X-1, b at X-2 and c
        // at X-3.
        GameObject* go = Place(*sprung, ItemType::WoodBlock, {at.X - i, at.Y, at.Z});
        ASSERT_NE(go, nullptr);
        bar.push_back(go->GetComponent<MultiBlock>());
    }
    ASSERT_EQ(sprung->GetMatrix().size(), 4u);
    RunDeletion(bar[1], true);
    // Cutting b leaves two groups, {base, a} and {c}. The group with the second base keeps the old
    // Root, because the suspension's joint is attached there.
    EXPECT_EQ(base->Root.get(), sprung);
    EXPECT_EQ(bar[0]->Root.get(), sprung);
    ASSERT_TRUE(bar[2]->Root);
    EXPECT_NE(bar[2]->Root.get(), sprung) << "the far end split off";

    // With the second base on the X-1 side, checked first: without the base that side would split.
    Root* other = MakeRoot({10, 1, 0});
    std::vector<MultiBlock*> row;
    // Three blocks at X 0, 1 and 2; deleting the middle one leaves a single block on each side, so
    // size cannot decide which side stays.
    for (int x = 0; x < 3; ++x) row.push_back(Place(*other, ItemType::WoodBlock, {x, 0, 0})->GetComponent<MultiBlock>());
    // No suspension is built for this row. The component, the item type and the Root's reference
    // are set by hand so that block 0 counts as a second base.
    auto* held = row[0]->gameObject()->AddComponent<SuspensionSecondBase>();
    row[0]->ItemType = ItemType::SuspensionSecondBase;
    other->SuspensionSecondBase = held;
    RunDeletion(row[1], true);
    EXPECT_EQ(row[0]->Root.get(), other) << "X-1 holds the second base and stays";
    ASSERT_TRUE(row[2]->Root);
    EXPECT_NE(row[2]->Root.get(), other) << "X+1, normally the part that stays, splits off";
}

TEST_F(SuspensionRemoval, TheSprungRootsJointHashNamesBothHalves) {
    Root* sprung = MakeSuspension();
    ASSERT_NE(sprung, nullptr);
    // Called for its side effect: it fills JointSummary, which the checks below read.
    sprung->GetJointHash();
    const std::string first = suspension->GetComponent<MultiBlock>()->GUID.ToString();
    const std::string tail = "suspension?" + suspension->SecondBaseGUID + first;
    // Guards the subtraction in the next check. The sizes are unsigned, so a summary shorter than
    // the tail would wrap to a huge offset and substr would throw.
    ASSERT_GE(sprung->JointSummary.size(), tail.size());
    EXPECT_EQ(sprung->JointSummary.substr(sprung->JointSummary.size() - tail.size()), tail);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(sprung->JointSummary.rfind(carrying->GUID.ToString(), 0), 0u) << "starts with the carrying Root";
}

TEST_F(SuspensionRemoval, APeersSuspensionDoesNotAnnounceItsOwnSetUp) {
    // The fixture composes no tools, so the placement tool for suspensions is registered by hand,
    // with its template taken from the registration table.
    auto tool = std::make_shared<BlockPlacementTool>();
    tool->TemplatePath = std::string(ItemRegistrationTable::Find(ItemType::Suspension)->TemplateName);
    ASSERT_TRUE(controller->SetupTool(ItemType::Suspension, tool));
    int announced = 0;
    Subscription s = EventBus::AddListener("SuspensionInitialized", [&](const EventArgs&) { ++announced; });
    Root* root = MakeRoot({0, 1, 0}, false, true);
    SpawnItemEventArgs args;
    args.RootTransform = root->transform();
    args.ItemType = ItemType::Suspension;
    args.RelativePosition = Root::LocalPositionFromPoint({0, 0, 0});
    // The item's name is fixed by the sender, so the test can look the item up in the registry
    // once the event has been handled.
    args.MultiblockGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    EventBus::DispatchEvent("OnBuildFromNetwork", args);
    MultiBlock* item = MultiblocksManager::Instance()->GetMultiBlock(args.MultiblockGuid);
    ASSERT_NE(item, nullptr);
    Suspension* built = DeviceOf<Suspension>(*item->gameObject());
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(built->Send);
    // A local suspension builds its second part within one step; three steps show that this one
    // keeps waiting.
    Steps(3);
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(made.empty()) << "the peer's own announcement builds its second part";
}
