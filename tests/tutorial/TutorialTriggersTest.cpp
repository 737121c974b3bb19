/*
 * Feeds hand-made events to single tutorial triggers and compares the calls they make on the
 * machine, such as "next" or "back 1", with the expected list. Run is the path for each check: it
 * enters the trigger, lets the test dispatch events or tick, exits it and returns the recorded
 * calls. Most tests are tables of cases, and many send the same event to two opposite steps, one
 * that advances on it and one that falls back. The lists object supplies the roots, connections,
 * engines and seats that triggers refer to by index.
 */
#include <functional>
#include <memory>

#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "core/events/ConnectionHoverEventArgs.h"
#include "core/events/DriverSeatEventArgs.h"
#include "core/events/EngineEventArgs.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "core/events/PositionEventArgs.h"
#include "core/events/PreviewPositionArgs.h"
#include "core/events/RaycastEventArgs.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/TutorialAimTriggers.h"
#include "tutorial/TutorialPreviewTriggers.h"
#include "tutorial/TutorialSliderEventArgs.h"
#include "tutorial/TutorialTapTriggers.h"
#include "tutorial/TutorialTimedTriggers.h"

namespace {

using Calls = std::vector<std::string>;

// Runs one trigger at a time with no script around it. The machine's running pointer tells the
// helpers whether the trigger is still current.
class TutorialTriggers : public TutorialFixture {
protected:
    // Enters the trigger, runs the events, exits it: what the machine was asked.
    Calls Run(TutorialTrigger& trigger, const std::function<void()>& events) {
        // Cleared first, so that one trigger can be run several times and each result holds that
        // run's calls alone.
        calls().clear();
        machine.running = &trigger;
        trigger.Enter();
        events();
        // The pointer may be cleared while the events run, once the trigger has moved the machine.
        // Exit is then not called from here, which matters where Exit has visible effects, as in
        // the lift test.
        if (machine.running) trigger.Exit();
        machine.running = nullptr;
        return calls();
    }
    // A frame's tick, while the step still runs.
    void Tick(TutorialTrigger& trigger) {
        // A loop of frames may go on calling this after the step has finished. Without the check,
        // a completed step would be ticked again and could add a second call.
        if (machine.running == &trigger) trigger.Tick();
    }
    void Preview(const Vector3& world, bool collided = false, const Quaternion& rotation = Quaternion::identity) {
        PreviewPositionArgs args;
        args.Position = world;
        args.Rotation = rotation;
        args.IsCollided = collided;
        EventBus::DispatchEvent("PreviewPosition", args);
    }
    // The ground's cell centre moved by `by` along its local x.
    Vector3 NearCell(const Point& cell, float by) {
        // The offset is added before the conversion to world space, so it follows the ground's own
        // axis however the ground is placed or turned.
        return World(ground, Root::LocalPositionFromPoint(cell) + Vector3(by, 0, 0));
    }

    const Point cell{2, 0, -3};
};

TEST_F(TutorialTriggers, PreviewAtTheCellIsTestedInTheRootsGridAndNeedsAFreePreview) {
    // The two free cases bracket the tolerance: 0.0005 is still at the cell and 0.002 is not. The
    // third sits exactly on the cell, so the collision flag alone decides it.
    struct Case {
        const char* what;
        float offset;
        bool collided;
        Calls expected;
    } cases[] = {
        {"d 0.0005 is at the cell", 0.0005f, false, {"next"}},
        {"d 0.002 is away", 0.002f, false, {}},
        {"a collided preview at the cell does not count", 0.0f, true, {}},
    };
    for (const Case& c : cases) {
        // Index -1 selects the ground here, while indices from 0 up refer to lists.Roots.
        TutorialPreviewPositionTrigger trigger(&machine, lists, -1, cell);
        EXPECT_EQ(Run(trigger, [&] { Preview(NearCell(cell, c.offset), c.collided); }), c.expected) << c.what;
    }
    TutorialPreviewPositionTrigger trigger(&machine, lists, -1, cell);
    EXPECT_EQ(Run(trigger, [&] { Preview(Root::LocalPositionFromPoint(cell)); }), Calls{})
        << "the cell's local point in world space is elsewhere on a moved Root";
}

TEST_F(TutorialTriggers, FaceTargetIsTheSideCentreNotTheCellCentre) {
    const Vector3 face{0, -1, 0};
    // The side centre lies 0.25 below the cell centre along this face, which is half of a 0.5
    // cell.
    const Vector3 centre = Root::LocalPositionFromPoint(cell);
    // The two result columns mirror each other. The target step advances at the side centre even
    // when the preview is collided, while the position step stays quiet there and goes back once
    // the preview is elsewhere.
    struct Case {
        const char* what;
        Vector3 local;
        bool collided;
        Calls target, positionStep;
    } cases[] = {
        {"side centre", centre + Vector3(0, -0.25f, 0), false, {"next"}, {}},
        {"side centre, collided", centre + Vector3(0, -0.25f, 0), true, {"next"}, {}},
        {"cell centre", centre, false, {}, {"back 1"}},
    };
    for (const Case& c : cases) {
        TutorialPreviewTargetStep target(&machine, lists, -1, cell, face);
        EXPECT_EQ(Run(target, [&] { Preview(World(ground, c.local), c.collided); }), c.target) << c.what;
        TutorialPreviewPositionStep use(&machine, {"UseButton", nullptr}, lists, -1, cell, face);
        EXPECT_EQ(Run(use, [&] { Preview(World(ground, c.local), c.collided); }), c.positionStep) << c.what;
    }
    TutorialPreviewLostTrigger lost(&machine);
    EXPECT_EQ(Run(lost, [] { EventBus::DispatchEvent("PreviewDisable"); }), Calls{"back 1"});
}

TEST_F(TutorialTriggers, PlaceStepGoesBackByItsCountWhenThePreviewLeavesOrGoes) {
    // The count given to the constructor comes back in the call: a step built with 2 must ask for
    // "back 2", whether the preview moved or was hidden.
    struct Case {
        const char* what;
        int back;
        std::function<void()> events;
        Calls expected;
    } cases[] = {
        {"stays at the cell", 1, [&] { Preview(NearCell(cell, 0.0005f)); }, {}},
        {"moved off", 1, [&] { Preview(NearCell(cell, 0.002f)); }, {"back 1"}},
        {"moved off after a rotate step", 2, [&] { Preview(NearCell(cell, 0.5f)); }, {"back 2"}},
        {"preview hidden", 2, [] { EventBus::DispatchEvent("PreviewDisable"); }, {"back 2"}},
    };
    for (const Case& c : cases) {
        TutorialPlaceStep trigger(&machine, lists, -1, cell, c.back);
        EXPECT_EQ(Run(trigger, c.events), c.expected) << c.what;
    }
}

TEST_F(TutorialTriggers, RotateCompletesOnTickWhenSeenTurnedWithinADegreeAndFree) {
    const Vector3 target{0, 90, 0};
    // The target is 90 degrees, so 90.5 is 0.5 off and accepted, while 85 is 5 off and leaves the
    // step waiting. In the "moved off" case the rotation matches exactly, so only the 0.01 shift
    // can cause the "back 1".
    struct Case {
        const char* what;
        std::function<void()> events;
        Calls expected;
    } cases[] = {
        {"0.5 degrees off, free", [&] { Preview(NearCell(cell, 0), false, Quaternion::Euler({0, 90.5f, 0})); }, {"next"}},
        {"0.5 degrees off, collided", [&] { Preview(NearCell(cell, 0), true, Quaternion::Euler({0, 90.5f, 0})); }, {}},
        {"5 degrees off", [&] { Preview(NearCell(cell, 0), false, Quaternion::Euler({0, 85, 0})); }, {}},
        {"never seen", [] {}, {}},
        {"moved off the cell", [&] { Preview(NearCell(cell, 0.01f), false, Quaternion::Euler(target)); }, {"back 1"}},
        {"preview hidden", [] { EventBus::DispatchEvent("PreviewDisable"); }, {"back 1"}},
    };
    for (const Case& c : cases) {
        TutorialRotateStep trigger(&machine, {"RotateCW", nullptr}, target, lists, -1, cell);
        // The tick follows the event, so the step has a rotation to judge. With no preview event
        // the same tick must give no call.
        EXPECT_EQ(Run(trigger, [&] { c.events(); Tick(trigger); }), c.expected) << c.what;
    }
}

TEST_F(TutorialTriggers, AimIsOnTheCellOnlyForTheFirstBlockOfAnItemOfThatRoot) {
    Root* other = MakeRoot("Other");
    // Both this item and otherRoot use the same cell coordinates on different Roots, so a step
    // that compared cells without comparing Roots would fail the third case.
    MultiBlock* onCell = MakeItem(ground, cell);
    MultiBlock* elsewhere = MakeItem(ground, {5, 0, 0});
    MultiBlock* otherRoot = MakeItem(other, cell);
    const auto aim = [](MultiBlock* item) {
        RaycastEventArgs args;
        args.Hit = HitOn(item);
        EventBus::DispatchEvent("RaycastHit", args);
    };
    struct Case {
        const char* what;
        MultiBlock* item;
        Calls hitTarget, tapBlock;
    } cases[] = {
        {"on the cell", onCell, {"next"}, {}},
        {"another cell", elsewhere, {}, {"back 1"}},
        {"the same cell on another Root", otherRoot, {}, {"back 1"}},
    };
    // The same aim goes to both steps: the first advances when the cell is hit, and the second
    // goes back when something else is hit.
    for (const Case& c : cases) {
        TutorialHitTargetStep hit(&machine, lists, -1, cell);
        EXPECT_EQ(Run(hit, [&] { aim(c.item); }), c.hitTarget) << c.what;
        TutorialTapBlockTask tap(&machine, {"DeleteButton", nullptr}, lists, -1, cell);
        EXPECT_EQ(Run(tap, [&] { aim(c.item); }), c.tapBlock) << c.what;
    }
    TutorialTapBlockTask tap(&machine, {"DeleteButton", nullptr}, lists, -1, cell);
    EXPECT_EQ(Run(tap, [] { EventBus::DispatchEvent("RaycastNoHit"); }), Calls{}) << "no hit is not watched";

    // Root 0 of the tutorial's own list.
    lists.Roots.emplace_back(other->gameObject());
    // Index 0 is now the other Root, so an item on the ground no longer counts.
    TutorialRaycastRootStep onRoot(&machine, lists, 0);
    // The first aim is at the ground and must be ignored. A single "next" shows that only the
    // second aim completed the step.
    EXPECT_EQ(Run(onRoot, [&] { aim(onCell); aim(otherRoot); }), Calls{"next"});
    RaycastOnRootStep stayOnRoot(&machine, lists, 0);
    // One step object serves three runs, so Enter has to make it usable again after a "back 1".
    // Unlike the tap step above, this one does react to RaycastNoHit.
    EXPECT_EQ(Run(stayOnRoot, [&] { aim(otherRoot); }), Calls{});
    EXPECT_EQ(Run(stayOnRoot, [&] { aim(onCell); }), Calls{"back 1"});
    EXPECT_EQ(Run(stayOnRoot, [] { EventBus::DispatchEvent("RaycastNoHit"); }), Calls{"back 1"});
}

TEST_F(TutorialTriggers, LookWaitAndMoveThresholds) {
    GameObject* player = GameObject::Create("Player");
    Transform* t = player->transform();
    // The turn is the plain difference of the two angles, not the shortest way round: from 5 to
    // 359 counts as 354 degrees, although the shortest turn is 6. From 5 to 20 is 15, under the
    // limit of 20, and from 5 to 26 is 21, over it.
    struct LookCase {
        const char* what;
        float from, to;
        Calls expected;
    } looks[] = {
        {"5 to 359 is 354 degrees", 5, 359, {"next"}},
        {"5 to 20 is under 20", 5, 20, {}},
        {"5 to 26", 5, 26, {"next"}},
    };
    for (const LookCase& c : looks) {
        // The start angle must be in place before the step is built and entered, because the turn
        // is measured from it.
        t->SetLocalEulerAngles({0, c.from, 0});
        TutorialLookStep look(&machine, t, 20);
        EXPECT_EQ(Run(look, [&] { t->SetLocalEulerAngles({0, c.to, 0}); Tick(look); }), c.expected) << c.what;
    }
    // The second case moves along negative z, so the step has to measure distance rather than a
    // signed change on one axis.
    struct MoveCase {
        const char* what;
        Vector3 by;
        Calls expected;
    } moves[] = {
        {"0.9 away", {0.9f, 0, 0}, {}},
        {"1.1 away", {0, 0, -1.1f}, {"next"}},
    };
    for (const MoveCase& c : moves) {
        t->SetPosition({1, 0, 1});
        TutorialMoveStep move(&machine, t, 1);
        EXPECT_EQ(Run(move, [&] { t->SetPosition(Vector3(1, 0, 1) + c.by); Tick(move); }), c.expected) << c.what;
    }
    // Four frames of 0.1 s stay below the 0.5 s limit and six go past it. Neither run stops at
    // exactly 0.5, where float rounding of the sum would decide the result.
    TutorialWaitStep wait(&machine, 0.5f);
    EXPECT_EQ(Run(wait,
                  [&] {
                      for (int i = 0; i < 4; ++i) {
                          Engine::Step(0.1f);
                          Tick(wait);
                      }
                  }),
              Calls{})
        << "0.4 s";
    EXPECT_EQ(Run(wait,
                  [&] {
                      for (int i = 0; i < 6; ++i) {
                          Engine::Step(0.1f);
                          Tick(wait);
                      }
                  }),
              Calls{"next"})
        << "0.6 s";
}

TEST_F(TutorialTriggers, TapsOperateTheControlOnceAndMissingControlsStay) {
    GameObject* stretch = GameObject::Create("StretchButton");
    int clicks = 0;
    stretch->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // The tap arrives as an event, and the step passes it on to the control with this name. The
    // listener's count shows that the button was clicked exactly once.
    TutorialTapButtonStep tapStretch(&machine, {"StretchButton", nullptr});
    EXPECT_EQ(Run(tapStretch, [] { EventBus::DispatchEvent("TapButtonClick"); }), Calls{"next"});
    EXPECT_EQ(clicks, 1);
    // No object of this name exists in this test, so the step finds nothing to click and must not
    // advance.
    TutorialTapButtonStep tapMissing(&machine, {"GravityButtonUp", nullptr});
    EXPECT_EQ(Run(tapMissing, [] { EventBus::DispatchEvent("TapButtonClick"); }), Calls{}) << "logs and stays";

    GameObject* useObject = GameObject::Create("UseButton");
    useObject->AddComponent<TouchControl>();
    TutorialTouchButtonStep tapUse(&machine, {"UseButton", nullptr});
    EXPECT_EQ(Run(tapUse, [] { EventBus::DispatchEvent("TapButtonClick"); }), Calls{"next"});
    std::vector<std::string> seen;
    // The tap was made before any frame ran. The first step shows it as down and held, the second
    // as up, and the third as nothing, so code that polls each frame sees one complete press.
    for (int frame = 0; frame < 3; ++frame) {
        Engine::Step(0.02f);
        std::string s;
        if (TouchControls::GetButton("UseButton", ActionEvent::Down)) s += "down ";
        if (TouchControls::GetButton("UseButton", ActionEvent::Press)) s += "held ";
        if (TouchControls::GetButton("UseButton", ActionEvent::Up)) s += "up";
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"down held ", "up", ""})) << "one frame held, then released";

    TutorialSliderEventArgs slider;
    // The limit is inclusive: 4.9 is ignored and 5 completes the step, which is why two events
    // give one "next".
    SliderChangeStep change(&machine, 5);
    EXPECT_EQ(Run(change,
                  [&] {
                      slider.Value = 4.9f;
                      EventBus::DispatchEvent("TutorialSliderChange", slider);
                      slider.Value = 5;
                      EventBus::DispatchEvent("TutorialSliderChange", slider);
                  }),
              Calls{"next"});
    // Default event arguments are enough, because the step reacts to the event itself.
    TutorialNewRootStep newRoot(&machine);
    NewRootCreatedEventArgs made;
    EXPECT_EQ(Run(newRoot, [&] { EventBus::DispatchEvent("OnNewRootCreated", made); }), Calls{"next"});
}

TEST_F(TutorialTriggers, LiftForwardsTheOverlayPressAndLetsGoOnExit) {
    auto* lift = GameObject::Create("GravityButtonUp")->AddComponent<Button>();
    std::vector<std::string> events;
    lift->onPointerDown.AddListener([&] { events.push_back("down"); });
    lift->onPointerUp.AddListener([&] { events.push_back("up"); });
    const auto at = [](float y) {
        PositionEventArgs args;
        args.Position = {0, y, 0};
        EventBus::DispatchEvent("LiftHeight", args);
    };
    // The goal height is 4, so 3.9 changes nothing and 4.0 completes the step. No TapButtonUp is
    // sent in this run, so the release must come from the step's exit.
    TutorialLiftHeightTask task(&machine, 4, {"GravityButtonUp", nullptr});
    EXPECT_EQ(Run(task,
                  [&] {
                      EventBus::DispatchEvent("TapButtonDown");
                      EXPECT_TRUE(lift->isPressed());
                      at(3.9f);
                      at(4.0f);
                  }),
              Calls{"next"});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"})) << "still held at Exit: released";
    EXPECT_FALSE(lift->isPressed());
    events.clear();
    // TapButtonUp causes the first "up" and the exit causes the second. Listeners on the lift
    // button therefore have to accept a release when nothing is pressed.
    EXPECT_EQ(Run(task, [] { EventBus::DispatchEvent("TapButtonDown"); EventBus::DispatchEvent("TapButtonUp"); }),
              Calls{});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "up"})) << "Exit always lets go";
}

TEST_F(TutorialTriggers, HoverEngineAndSeatLookAndAway) {
    auto* first = GameObject::Create("C0")->AddComponent<Connection>();
    auto* second = GameObject::Create("C1")->AddComponent<Connection>();
    // The steps below watch index 1, so second is the listed target and first is a valid
    // connection that must not count.
    lists.Connections = {Ref<Connection>(first), Ref<Connection>(second)};
    const auto hover = [](Connection* c, bool on) {
        ConnectionHoverEventArgs args;
        args.Connection = c;
        args.IsHovered = on;
        EventBus::DispatchEvent("ConnectionHover", args);
    };
    GameObject* engine = GameObject::Create("Engine");
    auto* engineDevice = engine->AddComponent<Rigidbody>();  // any component of the engine's object
    GameObject* otherEngine = GameObject::Create("Engine2");
    lists.Engines = {Ref<GameObject>(engine)};
    // Takes any Component because the step has to recognise the engine by its object, and null
    // because looking away names no engine.
    const auto lookEngine = [](Component* c, bool on) {
        EngineEventArgs args;
        args.Engine = c;
        args.IsLooking = on;
        EventBus::DispatchEvent("LookingAtEngine", args);
    };
    auto* seat = GameObject::Create("Seat")->AddComponent<DriverSeat>();
    auto* otherSeat = GameObject::Create("Seat2")->AddComponent<DriverSeat>();
    lists.DriverSeats = {Ref<DriverSeat>(seat)};
    const auto lookSeat = [](DriverSeat* s, bool on) {
        DriverSeatEventArgs args;
        args.DriverSeat = s;
        args.IsShown = on;
        EventBus::DispatchEvent("LookingAtDriverSeat", args);
    };
    // Each event goes to a pair of opposite steps: forward holds the calls of the one waiting for
    // the target, back those of the one that expects to stay on it.
    struct Case {
        const char* what;
        std::function<void()> event;
        Calls forward, back;
    } cases[] = {
        {"hover the listed one", [&] { hover(second, true); }, {"next"}, {}},
        {"hover another", [&] { hover(first, true); }, {}, {"back 1"}},
        {"hover lost", [&] { hover(second, false); }, {}, {"back 1"}},
    };
    // "Hover lost" names the listed connection with the flag off, so the lost trigger must check
    // the flag as well as the identity.
    for (const Case& c : cases) {
        TutorialHoverConnectionStep on(&machine, lists, 1);
        EXPECT_EQ(Run(on, c.event), c.forward) << c.what;
        TutorialConnectionLostTrigger lost(&machine, lists, 1);
        EXPECT_EQ(Run(lost, c.event), c.back) << c.what;
    }
    // The second engine is passed as its Transform, so this case differs from the first by object
    // and not merely by component type.
    Case engineCases[] = {
        {"look at it", [&] { lookEngine(engineDevice, true); }, {"next"}, {}},
        {"look at another", [&] { lookEngine(otherEngine->transform(), true); }, {}, {"back 1"}},
        {"look away", [&] { lookEngine(nullptr, false); }, {}, {"back 1"}},
    };
    for (const Case& c : engineCases) {
        TutorialLookAtEngineStep on(&machine, lists, 0);
        EXPECT_EQ(Run(on, c.event), c.forward) << c.what;
        TutorialLookAtEngineTask away(&machine, lists, 0);
        EXPECT_EQ(Run(away, c.event), c.back) << c.what;
    }
    // Same pattern for seats, but here the event carries the DriverSeat component that the list
    // refers to.
    Case seatCases[] = {
        {"look at it", [&] { lookSeat(seat, true); }, {"next"}, {}},
        {"look at another", [&] { lookSeat(otherSeat, true); }, {}, {"back 1"}},
        {"look away", [&] { lookSeat(nullptr, false); }, {}, {"back 1"}},
    };
    for (const Case& c : seatCases) {
        TutorialLookAtSeatTrigger on(&machine, lists, 0);
        EXPECT_EQ(Run(on, c.event), c.forward) << c.what;
        LookAtDriverSeatStep away(&machine, lists, 0);
        EXPECT_EQ(Run(away, c.event), c.back) << c.what;
    }
}

TEST_F(TutorialTriggers, IndicesNotRegisteredLeaveTheStepWaiting) {
    // Sends the events first by name without arguments, then some with default arguments, and last
    // a hover that is on but names no connection. Triggers must cope with all three forms.
    const auto everyEvent = [] {
        for (const char* name : {"PreviewPosition", "PreviewDisable", "RaycastHit", "RaycastNoHit", "LookingAtEngine",
                                 "LookingAtDriverSeat", "ConnectionHover"})
            EventBus::DispatchEvent(name);
        PreviewPositionArgs preview;
        EventBus::DispatchEvent("PreviewPosition", preview);
        ConnectionHoverEventArgs hover;
        hover.IsHovered = true;
        EventBus::DispatchEvent("ConnectionHover", hover);
    };
    // Nothing is added to the lists in this test, so every index used here is out of range. A step
    // that read its entry without checking would fail here, and one that took "not found" as
    // "lost" would report a "back".
    std::vector<std::unique_ptr<TutorialTrigger>> triggers;
    triggers.push_back(std::make_unique<TutorialPreviewPositionTrigger>(&machine, lists, 2, cell));
    triggers.push_back(std::make_unique<TutorialPlaceStep>(&machine, lists, 0, cell, 1));
    triggers.push_back(std::make_unique<RaycastOnRootStep>(&machine, lists, 1));
    triggers.push_back(std::make_unique<TutorialLookAtEngineTask>(&machine, lists, 0));
    triggers.push_back(std::make_unique<LookAtDriverSeatStep>(&machine, lists, 3));
    triggers.push_back(std::make_unique<TutorialConnectionLostTrigger>(&machine, lists, 7));
    for (auto& trigger : triggers) EXPECT_EQ(Run(*trigger, everyEvent), Calls{});
}

}  // namespace
