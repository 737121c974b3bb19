#include <memory>

#include "app/services/AnalyticsService.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "core/events/PreviewPositionArgs.h"
#include "engine/ui/Button.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialInstantSteps.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialScript.h"

namespace {

using Calls = std::vector<std::string>;

// Writes down Enter and Exit of an action and Enter, Exit and Tick of a trigger.
class ProbeAction final : public TutorialStep {
public:
    ProbeAction(Calls& log, std::string name) : log_(log), name_(std::move(name)) {}
    void Enter() override { log_.push_back(name_ + " enter"); }
    void Exit() override { log_.push_back(name_ + " exit"); }
    std::string_view Kind() const override { return "ProbeAction"; }

private:
    Calls& log_;
    std::string name_;
};

class ProbeTrigger final : public TutorialTrigger {
public:
    ProbeTrigger(TutorialMachine* m, Calls& log, std::string name) : TutorialTrigger(m), log_(log), name_(std::move(name)) {}
    void Enter() override { log_.push_back(name_ + " enter"); }
    void Exit() override { log_.push_back(name_ + " exit"); }
    void Tick() override { log_.push_back(name_ + " tick"); }
    void Fire() { Next(); }

private:
    Calls& log_;
    std::string name_;
};

class TutorialMachineTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        previousSink_ = AnalyticsService::SetSink(
            [this](std::string_view name, const AnalyticsService::Params&) { analytics.emplace_back(name); });
        GameObject* go = GameObject::Create("Tutorial");
        manager = go->AddComponent<TutorialManager>();
        panel = GameObject::Create("TutorialPanel");
        panel->SetActive(false);
        hand = GameObject::Create("HandHint")->AddComponent<TutorialHand>();
        tap = GameObject::Create("TutorialTapButton");
        manager->Parts.TutorialPanel = panel;
        manager->Parts.HandAnimation = hand;
        manager->Parts.TapButton = tap;
    }
    void TearDown() override {
        AnalyticsService::SetSink(previousSink_);
        TutorialManager::ActivateTutorial = false;
        TutorialFixture::TearDown();
    }
    void Start(std::function<void(TutorialScript&)> script) {
        manager->WriteScript = std::move(script);
        manager->StartTutorial();
    }
    void Preview(const Point& cell, float off) {
        PreviewPositionArgs args;
        args.Position = World(ground, Root::LocalPositionFromPoint(cell) + Vector3(off, 0, 0));
        EventBus::DispatchEvent("PreviewPosition", args);
    }
    static bool NoScriptListener() {
        for (const char* name : {"TapButtonClick", "TapButtonDown", "TapButtonUp", "PreviewPosition", "PreviewDisable",
                                 "OnNewRootCreated", "RaycastHit", "ConnectionHover"})
            if (EventBus::ListenerCount(name) != 0) return false;
        return true;
    }

    TutorialManager* manager = nullptr;
    GameObject* panel = nullptr;
    TutorialHand* hand = nullptr;
    GameObject* tap = nullptr;
    Calls analytics;
    Calls log;

private:
    AnalyticsService::Sink previousSink_;
};

TEST_F(TutorialMachineTest, CompositeStepEntersExitsAndTicksItsPartsInOrder) {
    ProbeTrigger* forward = nullptr;
    Start([&](TutorialScript& s) {
        auto trigger = std::make_unique<ProbeTrigger>(s.machine(), log, "trigger");
        forward = trigger.get();
        s.Add(std::make_unique<ProbeAction>(log, "action"), std::move(trigger),
              std::make_unique<ProbeTrigger>(s.machine(), log, "back"));
        s.Add(std::make_unique<ProbeAction>(log, "second"));
    });
    EXPECT_EQ(log, (Calls{"back enter", "trigger enter", "action enter"}));
    log.clear();
    Engine::Step(0.02f);
    EXPECT_EQ(log, (Calls{"back tick", "trigger tick"})) << "the action has no tick";
    log.clear();
    forward->Fire();
    EXPECT_EQ(log, (Calls{"back exit", "trigger exit", "action exit", "second enter"}));
    EXPECT_EQ(manager->CurrentStepIndex(), 1);
    EXPECT_EQ(analytics, Calls{"Tutorial Step 1"});
}

TEST_F(TutorialMachineTest, InstantStepsRunInOneCallAndThePlacementAdvancesBeforeItsActionEnters) {
    ProbeTrigger* forward = nullptr;
    Start([&](TutorialScript& s) {
        auto trigger = std::make_unique<ProbeTrigger>(s.machine(), log, "first trigger");
        forward = trigger.get();
        s.Add(nullptr, std::move(trigger));
        s.AddSuccess();
        s.AddShowJoystick();
        s.AddPlacePlayer({1, 0, 1}, {0, 0});
        s.Add(std::make_unique<ProbeAction>(log, "last"));
    });
    // The placement's action is replaced by a probe to see when it enters.
    log.clear();
    forward->Fire();
    EXPECT_EQ(manager->CurrentStepIndex(), 4) << "the whole run within one call";
    EXPECT_EQ(analytics, (Calls{"Tutorial Step 1", "Tutorial Step 2", "Tutorial Step 3", "Tutorial Step 4"}));
    EXPECT_EQ(log, (Calls{"first trigger exit", "last enter"}));
}

TEST_F(TutorialMachineTest, PreviewMovedOffGoesBackAndReturns) {
    const Point plain{1, 0, 0}, turned{2, 0, 0};
    Start([&](TutorialScript& s) {
        s.AddPlaceBlock(-1, plain, {0, 0, 0});
        s.AddPlaceBlock(-1, turned, {0, 0, 0}, {0, 90, 0});
        s.Add(nullptr);
    });
    Preview(plain, 0);
    EXPECT_EQ(manager->CurrentStepIndex(), 1) << "one event moves the machine once";
    Preview(plain, 0.01f);
    EXPECT_EQ(manager->CurrentStepIndex(), 0);
    Preview(plain, 0);
    EXPECT_EQ(manager->CurrentStepIndex(), 1);
    EventBus::DispatchEvent("PreviewDisable");
    EXPECT_EQ(manager->CurrentStepIndex(), 0);
    manager->NextStepTriggered();
    manager->NextStepTriggered();  // the Use tap, as the player would
    ASSERT_EQ(manager->CurrentStepIndex(), 2);
    Preview(turned, 0);
    EXPECT_EQ(manager->CurrentStepIndex(), 3);
    PreviewPositionArgs args;
    args.Position = World(ground, Root::LocalPositionFromPoint(turned));
    args.Rotation = Quaternion::Euler({0, 90, 0});
    EventBus::DispatchEvent("PreviewPosition", args);
    Engine::Step(0.02f);
    EXPECT_EQ(manager->CurrentStepIndex(), 4) << "turned: the Use step";
    analytics.clear();
    Preview(turned, 0.5f);
    EXPECT_EQ(manager->CurrentStepIndex(), 2) << "two back after a rotate step";
    EXPECT_TRUE(analytics.empty()) << "steps back send nothing";
    Preview(turned, 0);
    EXPECT_EQ(manager->CurrentStepIndex(), 3);
    EXPECT_EQ(analytics, Calls{"Tutorial Step 3"}) << "passing a step again sends it again";
}

TEST_F(TutorialMachineTest, ATapOperatesTheHighlightedControlOnceAndAdvancesOnce) {
    auto* button = GameObject::Create("InventoryButton")->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Start([&](TutorialScript& s) {
        s.AddTapButton({"InventoryButton", nullptr});
        s.AddTapButton({"InventoryButton", nullptr});
        s.Add(nullptr);
    });
    EXPECT_TRUE(tap->activeSelf());
    EXPECT_EQ(hand->clip(), "TapButton");
    manager->OnTapButtonClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(manager->CurrentStepIndex(), 1) << "the next tap step does not hear the same tap";
}

TEST_F(TutorialMachineTest, LeavingHidesThePanelStopsEveryHintAndKeepsTheLevel) {
    MultiBlock* built = MakeItem(ground, {1, 0, 0});
    Start([&](TutorialScript& s) {
        s.AddTapButton({"StretchButton", nullptr});
        s.Add(nullptr);
    });
    ASSERT_TRUE(panel->activeSelf());
    ASSERT_TRUE(manager->IsTutorial);
    manager->OnLeaveTutorialButton();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(manager->IsTutorial);
    EXPECT_FALSE(tap->activeSelf());
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    EXPECT_TRUE(hand->clip().empty());
    EXPECT_TRUE(NoScriptListener());
    EXPECT_EQ(analytics, Calls{"Leave tutorial button clicked"});
    EXPECT_TRUE(Ref<MultiBlock>(built)) << "what was built stays";
    manager->OnTapButtonClick();
    EXPECT_EQ(manager->CurrentStepIndex(), 0);
}

TEST_F(TutorialMachineTest, ClosingTheSceneExitsTheRunningStep) {
    Start([&](TutorialScript& s) {
        s.AddPlaceBlock(-1, {1, 0, 0}, {0, 0, 0});
        s.Add(nullptr);
    });
    ASSERT_FALSE(NoScriptListener());
    DestroyImmediate(manager->gameObject());
    EXPECT_TRUE(NoScriptListener());
    EXPECT_EQ(TutorialManager::Instance(), nullptr);
}

TEST_F(TutorialMachineTest, TheScriptStartsOnlyWhenAskedAndClearsTheRequest) {
    manager->WriteScript = [](TutorialScript& s) { s.Add(nullptr); };
    for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
    EXPECT_FALSE(manager->IsTutorial);
    EXPECT_FALSE(panel->activeSelf());

    GameObject* second = GameObject::Create("Tutorial2");
    auto* asked = second->AddComponent<TutorialManager>();
    asked->Parts.TutorialPanel = panel;
    asked->WriteScript = [](TutorialScript& s) { s.Add(nullptr); };
    TutorialManager::ActivateTutorial = true;
    EXPECT_EQ(TutorialManager::Instance(), asked);
    Engine::Step(0.02f);
    EXPECT_TRUE(TutorialManager::ActivateTutorial) << "kept through the scene's first frame";
    for (int i = 0; i < 2; ++i) Engine::Step(0.02f);
    EXPECT_TRUE(asked->IsTutorial);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(TutorialManager::ActivateTutorial);
}

TEST_F(TutorialMachineTest, RootsAreListedForTheWholeRunAndMissingOnesLeaveTheStepWaiting) {
    Root* early = MakeRoot("Early");
    Root* later = MakeRoot("Later");
    Start([&](TutorialScript& s) {
        s.Add(nullptr);
        s.AddWaitNewRoot();
        s.AddPlaceBlock(1, {0, 0, 0}, {0, 0, 0});
        s.Add(nullptr);
    });
    NewRootCreatedEventArgs made;
    made.RootObject = early->gameObject();
    EventBus::DispatchEvent("OnNewRootCreated", made);
    ASSERT_EQ(manager->Roots.size(), 1u) << "heard before any step waits for a Root";
    manager->NextStepTriggered();
    ASSERT_EQ(manager->CurrentStepIndex(), 1);
    made.RootObject = later->gameObject();
    EventBus::DispatchEvent("OnNewRootCreated", made);
    ASSERT_EQ(manager->CurrentStepIndex(), 2);
    ASSERT_EQ(manager->Roots.size(), 2u);
    EXPECT_EQ(manager->Roots[1].get(), later->gameObject()) << "root 1 is the later one";

    manager->Roots.pop_back();  // root 1 gone from the list: the step logs and waits
    manager->PreviousStepTriggered(0);
    PreviewPositionArgs args;
    args.Position = World(later, Root::LocalPositionFromPoint({0, 0, 0}));
    EventBus::DispatchEvent("PreviewPosition", args);
    EXPECT_EQ(manager->CurrentStepIndex(), 2);

    manager->OnPutBlockToRoot(*early, {3, 0, 0});
    manager->OnPutBlockToRoot(*early, {4, 0, 0});
    manager->OnPutBlockToRoot(*ground, {5, 0, 0});
    EXPECT_EQ(manager->FirstCellByRoot.at(0), Point(3, 0, 0));
    EXPECT_EQ(manager->FirstCellByRoot.at(-1), Point(5, 0, 0)) << "a Root not made in the tutorial is filed under -1";
}

}  // namespace
