#include <memory>

#include "app/services/AnalyticsService.h"
#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "core/events/ConnectionHoverEventArgs.h"
#include "core/events/DriverSeatEventArgs.h"
#include "core/events/EngineEventArgs.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "core/events/PositionEventArgs.h"
#include "core/events/PreviewPositionArgs.h"
#include "core/events/RaycastEventArgs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchControl.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/TutorialAimTriggers.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPreviewTriggers.h"
#include "tutorial/TutorialScript.h"
#include "tutorial/TutorialTapTriggers.h"
#include "tutorial/TutorialTimedTriggers.h"

namespace {

using Calls = std::vector<std::string>;

class TutorialScriptTest : public TutorialFixture {};

TEST_F(TutorialScriptTest, EachRowOfTheScriptWritesItsIndexRange) {
    TutorialSceneParts parts;
    TutorialScript::Steps steps;
    TutorialScript(&machine, lists, parts, steps).AddAll();
    ASSERT_EQ(steps.size(), 213u);
    struct Row {
        size_t first, last;
        const char *firstKind, *lastKind;
    } rows[] = {
        {0, 13, "TutorialJoystickStep", "TutorialAllowMovementStep"},
        {14, 20, "GhostBlockStep", "TutorialForbidMovementStep"},
        {21, 36, "TutorialTapHint", "TutorialHideObjectStep"},
        {37, 50, "TutorialTapHint", "TutorialHideObjectStep"},
        {51, 59, "TutorialTapHint", "TutorialHideObjectStep"},
        {60, 70, "TutorialTapHint", "TutorialHideObjectStep"},
        {71, 82, "TutorialTapHint", "TutorialHideObjectStep"},
        {83, 101, "TutorialTapHint", "InstantStep"},
        {102, 121, "TutorialEmptyStep", "TutorialHideObjectStep"},
        {122, 140, "TutorialTapHint", "TutorialHideObjectStep"},
        {141, 161, "TutorialTapHint", "TutorialHideObjectStep"},
        {162, 189, "TutorialTapHint", "InstantStep"},
        {190, 197, "TutorialHighlightConnectionsStep", "InstantStep"},
        {198, 206, "ShowObjectsStep", "InstantStep"},
        {207, 212, "TutorialTapHint", "InstantStep"},
    };
    size_t next = 0;
    for (const Row& r : rows) {
        EXPECT_EQ(r.first, next) << "rows follow each other";
        EXPECT_EQ(steps[r.first]->Action->Kind(), r.firstKind) << r.first;
        EXPECT_EQ(steps[r.last]->Action->Kind(), r.lastKind) << r.last;
        next = r.last + 1;
    }
    // Spot checks inside the rows: the patterns' own order.
    EXPECT_EQ(steps[5]->Action->Kind(), "TutorialPlacePlayerStep");
    EXPECT_EQ(steps[7]->Action->Kind(), "TutorialButtonHintStep");
    EXPECT_EQ(steps[32]->Action->Kind(), "TutorialTapHint") << "the rotate hint of the turned seat";
    EXPECT_NE(dynamic_cast<TutorialRotateStep*>(steps[32]->Trigger.get()), nullptr);
    EXPECT_NE(dynamic_cast<TutorialLiftHeightTask*>(steps[67]->Trigger.get()), nullptr);
    EXPECT_NE(dynamic_cast<TutorialNewRootStep*>(steps[88]->Trigger.get()), nullptr);
    EXPECT_NE(dynamic_cast<TutorialNewRootStep*>(steps[96]->Trigger.get()), nullptr);
    EXPECT_NE(dynamic_cast<SliderChangeStep*>(steps[202]->Trigger.get()), nullptr);
    EXPECT_NE(dynamic_cast<TutorialLookAtSeatTrigger*>(steps[210]->Trigger.get()), nullptr);
}

TEST_F(TutorialScriptTest, FaceMarkersSitOnTheNeighbourCellTurnedTowardsTheFace) {
    struct Case {
        Vector3 face;
        Point cell;
        Vector3 rotation;
    } cases[] = {
        {{0, -1, 0}, {1, 1, 2}, {180, 0, 0}}, {{0, 0, 1}, {1, 2, 3}, {90, 0, 0}},  {{0, 0, -1}, {1, 2, 1}, {-90, 0, 0}},
        {{-1, 0, 0}, {0, 2, 2}, {0, 0, 90}},  {{1, 0, 0}, {2, 2, 2}, {0, 0, -90}}, {{0, 1, 0}, {1, 3, 2}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Point cell;
        Vector3 rotation;
        TutorialScript::FaceMarker({1, 2, 2}, c.face, cell, rotation);
        EXPECT_EQ(cell, c.cell);
        EXPECT_EQ(rotation, c.rotation);
    }
}

// Answers each running step the way the game would when the player does what it shows.
class Feeder {
public:
    explicit Feeder(TutorialManager& manager) : m_(manager) {}

    std::function<MultiBlock*(Root*, Point)> makeItem;
    std::function<Root*()> makeRoot;

    void Answer() {
        const TutorialCompositeStep* step = m_.CurrentStep();
        TutorialTrigger* t = step->Trigger.get();
        if (auto* p = dynamic_cast<TutorialPreviewTrigger*>(t)) {
            PreviewPositionArgs args;
            Root* root = m_.RootAt(p->rootIndex());
            ASSERT_NE(root, nullptr) << m_.CurrentStepIndex();
            args.Position = root->transform()->TransformPoint(p->TargetInRoot());
            if (auto* r = dynamic_cast<TutorialRotateStep*>(t)) args.Rotation = Quaternion::Euler(r->targetRotation());
            if (dynamic_cast<TutorialPreviewPositionStep*>(t)) {
                EventBus::DispatchEvent("TapButtonClick");
                return;
            }
            EventBus::DispatchEvent("PreviewPosition", args);
        } else if (auto* a = dynamic_cast<TutorialAimTrigger*>(t)) {
            if (dynamic_cast<TutorialTapBlockTask*>(t)) {
                EventBus::DispatchEvent("TapButtonClick");
                return;
            }
            Root* root = m_.RootAt(a->rootIndex());
            ASSERT_NE(root, nullptr) << m_.CurrentStepIndex();
            RaycastEventArgs args;
            args.Hit.collider_ = makeItem(root, a->cell())->GetComponent<Collider>();
            EventBus::DispatchEvent("RaycastHit", args);
        } else if (dynamic_cast<TutorialTapButtonStep*>(t) || dynamic_cast<TutorialTouchButtonStep*>(t)) {
            m_.OnTapButtonClick();
        } else if (dynamic_cast<TutorialLiftHeightTask*>(t)) {
            m_.OnTapButtonDown();
            PositionEventArgs args;
            args.Position = {0, 4.5f, 0};
            EventBus::DispatchEvent("LiftHeight", args);
        } else if (dynamic_cast<TutorialNewRootStep*>(t)) {
            NewRootCreatedEventArgs args;
            args.RootObject = makeRoot()->gameObject();
            EventBus::DispatchEvent("OnNewRootCreated", args);
        } else if (auto* h = dynamic_cast<TutorialHoverConnectionStep*>(t)) {
            ConnectionHoverEventArgs args;
            args.IsHovered = true;
            args.Connection = m_.ConnectionAt(h->index());
            EventBus::DispatchEvent("ConnectionHover", args);
        } else if (auto* e = dynamic_cast<TutorialLookAtEngineStep*>(t)) {
            EngineEventArgs args;
            args.IsLooking = true;
            args.Engine = m_.EngineAt(e->index())->transform();
            EventBus::DispatchEvent("LookingAtEngine", args);
        } else if (auto* s = dynamic_cast<TutorialLookAtSeatTrigger*>(t)) {
            DriverSeatEventArgs args;
            args.IsShown = true;
            args.DriverSeat = m_.SeatAt(s->index());
            EventBus::DispatchEvent("LookingAtDriverSeat", args);
        } else if (dynamic_cast<SliderChangeStep*>(t)) {
            Slider* slider = m_.Parts.TutorialSlider->GetComponent<Slider>();
            slider->SetValue(3);
            slider->SetValue(6);
        } else if (dynamic_cast<TutorialMoveStep*>(t)) {
            m_.Parts.PlayerTransform->Translate({0, 0, 2});
        } else if (dynamic_cast<TutorialLookStep*>(t)) {
            m_.Parts.PlayerTransform->Rotate({0, 30, 0});
        }
        // Waits and turns complete on the next frames.
    }

private:
    TutorialManager& m_;
};

TEST_F(TutorialScriptTest, AFeederAnsweringEachStepWalksTheWholeScript) {
    Calls analytics;
    auto previous = AnalyticsService::SetSink(
        [&](std::string_view name, const AnalyticsService::Params&) { analytics.emplace_back(name); });
    auto* manager = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    manager->Parts.PlayerTransform = GameObject::Create("Player")->transform();
    // Every control the script names, and the engine setup slider it drives.
    std::map<std::string, int> clicks;
    for (const char* name : {"StretchButton", "RotateButton", "QuickSlot1", "QuickSlot2", "QuickSlot3", "QuickSlot4",
                             "QuickSlot5", "SwitchQuickSlotsTab", "InventoryButton", "CloseInventoryButton",
                             "EquipButton", "InventoryQuickAccessSwitchTabButton", "GravityButtonUp",
                             "ToggleRotationButton", "SetupEngineButton", "SetupEngineCloseButton",
                             "EnterVehicleButton", "DriverSeatItemButton", "EngineItemButton", "WheelItemButton"})
        GameObject::Create(name)->AddComponent<Button>()->onClick.AddListener([&clicks, name] { ++clicks[name]; });
    auto* engineSlider = GameObject::Create("SetupEngineSlider")->AddComponent<Slider>();
    engineSlider->SetMaxValue(10);
    GameObject* tutorialSlider = GameObject::Create("TutorialSlider");
    tutorialSlider->AddComponent<Slider>()->SetMaxValue(10);
    tutorialSlider->GetComponent<Slider>()->onValueChanged.AddListener(
        [manager](float v) { manager->OnSliderValueChange(v); });
    manager->Parts.TutorialSlider = tutorialSlider;
    for (const char* name : {"UseButton", "DeleteButton"}) GameObject::Create(name)->AddComponent<TouchControl>();

    manager->WriteScript = [](TutorialScript& s) { s.AddAll(); };
    manager->StartTutorial();
    // What the player builds on the way: the lifted body (root 0), connections, the engine and the seat.
    const auto newRoot = [&] {
        Root* root = MakeRoot("Body");
        root->transform()->SetPosition({float(manager->Roots.size()) * 3, 2, 0});
        return root;
    };
    NewRootCreatedEventArgs body;
    body.RootObject = newRoot()->gameObject();
    EventBus::DispatchEvent("OnNewRootCreated", body);
    for (int i = 0; i < 8; ++i) manager->AddConnection(GameObject::Create("Connection")->AddComponent<Connection>());
    manager->AddEngine(GameObject::Create("GasEngine"));
    manager->AddDriverSeat(*GameObject::Create("Seat")->AddComponent<DriverSeat>());

    Feeder feeder(*manager);
    feeder.makeItem = [this](Root* r, Point c) { return MakeItem(r, c); };
    feeder.makeRoot = newRoot;
    Calls expected;
    bool forcedBack = false;
    for (int guard = 0; manager->IsTutorial && guard < 2000; ++guard) {
        const int before = manager->CurrentStepIndex();
        if (before == 7 && !forcedBack) {
            // The preview goes away at the first Use hint: back to the marker, nothing sent.
            forcedBack = true;
            const size_t sent = analytics.size();
            EventBus::DispatchEvent("PreviewDisable");
            EXPECT_EQ(manager->CurrentStepIndex(), 6);
            EXPECT_EQ(analytics.size(), sent);
            continue;
        }
        feeder.Answer();
        if (manager->IsTutorial && manager->CurrentStepIndex() == before) Engine::Step(0.1f);
    }
    ASSERT_TRUE(forcedBack);
    expected.clear();
    for (int i = 1; i <= 212; ++i) {
        expected.push_back("Tutorial Step " + std::to_string(i));
        if (i == 7) expected.push_back("Tutorial Step 7");  // passed again after the forced step back
    }
    expected.push_back("tutorial finish");
    EXPECT_FALSE(manager->IsTutorial) << "stuck at " << manager->CurrentStepIndex();
    EXPECT_EQ(analytics, expected);
    EXPECT_GE(engineSlider->value(), 5.0f);
    EXPECT_EQ(clicks["EnterVehicleButton"], 1);
    EXPECT_EQ(clicks["SwitchQuickSlotsTab"], 6);
    EXPECT_EQ(clicks["InventoryButton"], 3);
    AnalyticsService::SetSink(previous);
}

}  // namespace
