/*
 * Drives the handling of another player's actions on machines: car buttons, lifting, release,
 * deletion and mortar shells. Scripted peers send events into the room, the tests pump the loop so
 * that messages arrive and timers run, and then they inspect the scene objects and the managers
 * created in the fixture. Time matters throughout: a lift takes effect only after a short delay,
 * speeds ramp with each step and a shell has a fixed life, so the pumped durations sit just before
 * or just after those limits. Objects that may be destroyed are watched through Ref, since a raw
 * pointer would dangle.
 */
#include <gtest/gtest.h>

#include "blocks/engines/GasEngine.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/mortar/Mortar.h"
#include "core/MultiBlock.h"
#include "core/components/DriverSeat.h"
#include "core/events/CarInputEventArgs.h"
#include "core/events/LiftedObjectsArgs.h"
#include "core/events/RootEventArgs.h"
#include "engine/net/NetworkView.h"
#include "engine/net/NetworkViews.h"
#include "engine/physics/ConfigurableJoint.h"
#include "mods/RootsManager.h"
#include "online/replication/GravityToolsManager.h"
#include "online/replication/MortarOnlineProjectile.h"
#include "online/replication/OnlinePlayCarController.h"
#include "online/replication/OnlinePlayCarControllersManager.h"
#include "tests/online/OnlineRoomFixture.h"

namespace {

using M = OnlinePlayManager;

class RemoteUse : public OnlineRoom {
protected:
    // The base SetUp runs first, then the three managers are added. RootsManager has to exist
    // before Machine is called, because Machine announces its Root with a RegisterRoot event so
    // that it can be found by GUID.
    void SetUp() override {
        OnlineRoom::SetUp();
        GameObject::Create("RootsByGuid")->AddComponent<RootsManager>();
        cars = GameObject::Create("Cars")->AddComponent<OnlinePlayCarControllersManager>();
        lifting = GameObject::Create("Lifting")->AddComponent<GravityToolsManager>();
    }
    // An online Root filed under a fresh GUID too; returns the GUID text.
    std::string Machine(int32_t id, int32_t group, int32_t owner, const Vector3& at, Root** out = nullptr) {
        Root* root = OnlineRoot(id, group, owner, at);
        // The GUID is replaced before the event goes out, so the Root is filed under the same text
        // that the tests later put into their messages.
        root->GUID = SerializableGuid::FromGuid(Guid::NewGuid());
        RootEventArgs reg;
        reg.Root = root;
        EventBus::DispatchEvent("RegisterRoot", reg);
        if (out) *out = root;
        return root->GUID.ToString();
    }
    // Wraps the GUID list as the single item of the event's content array, the shape used here for
    // the lift, release and delete notices alike.
    static NetValue Guids(const std::vector<std::string>& guids) { return NetValue(NetArray{NetStringArray(guids)}); }

    OnlinePlayCarControllersManager* cars = nullptr;
    GravityToolsManager* lifting = nullptr;
};

// Raw pointers to the parts of one test car. The controller can be destroyed while the engine, jet
// and seat live on, because each of those sits on its own GameObject.
struct Car {
    GasEngine* engine;
    JetEngine* jet;
    DriverSeat* seat;
    OnlinePlayCarController* controller;
};

// The limits set here are what the expected speeds rest on: with a maximum of 10, full reverse
// settles at -5.
Car MakeCar(OnlinePlayCarController* controller) {
    Car car{GameObject::Create("Engine")->AddComponent<GasEngine>(), GameObject::Create("Jet")->AddComponent<JetEngine>(),
            GameObject::Create("Seat")->AddComponent<DriverSeat>(), controller};
    car.engine->SetMaxSpeed(10);
    car.jet->SetMaxForce(100);
    controller->DriverSeat = car.seat;
    controller->Engines = {car.engine};
    controller->JetEngines = {car.jet};
    return car;
}

TEST_F(RemoteUse, ARemoteDriversButtonsRampTheEnginesAndSteer) {
    // One row is a start speed, the held buttons and a duration, followed by the expected speed,
    // jet state and wheel angle.
    struct Case {
        float startSpeed;
        bool up, down, left, right;
        float seconds;
        float speed;
        bool jetOn;
        float wheel;
        const char* why;
    };
    const Case cases[] = {
        {0, true, false, false, false, 1.2f, 9.6f, true, 0, "8 per second while up is held"},
        {0, true, false, false, false, 1.25f, 10, true, 0, "reaches MaxSpeed 10 after 1.25 s"},
        {0, true, false, false, false, 2, 10, true, 0, "and stays there"},
        {0, false, true, false, false, 2, -5, false, 0, "down settles at half the maximum backwards"},
        {6, false, false, false, false, 1.0f, 2, false, 0, "coasting loses 4 per second"},
        {6, false, false, false, false, 1.5f, 0, false, 0, "and stops at 0 after 1.5 s"},
        {6, false, false, false, false, 0.05f, 5.8f, false, 0, "the thrusters go off at once"},
        {0, false, false, true, true, 0.05f, 0, false, 30, "left and right together steer left"},
        {0, false, false, false, true, 0.05f, 0, false, -30, "right alone"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        // Each row adds a controller for the same actor 7, with new parts, so no speed or jet
        // state carries over from the row before.
        Car car = MakeCar(cars->AddController(7));
        car.engine->CurrentSpeed = k.startSpeed;
        // The jet starts switched on, so the rows expecting it off prove that Drive turns it off.
        car.jet->SetIsOn(true);
        car.controller->UpPressed = k.up;
        car.controller->DownPressed = k.down;
        car.controller->LeftPressed = k.left;
        car.controller->RightPressed = k.right;
        // Steps of 0.05 s. Adding 0.5 before the cast rounds to the nearest count, as the float
        // quotient may fall just under a whole number: 1.2 s must give 24 steps, and 24 steps of
        // 0.4 make 9.6, while 23 would make 9.2.
        for (int i = 0; i < static_cast<int>(k.seconds / 0.05f + 0.5f); ++i) car.controller->Drive(0.05f);
        EXPECT_NEAR(car.engine->CurrentSpeed, k.speed, 1e-3f);
        EXPECT_EQ(car.jet->IsOn(), k.jetOn);
        EXPECT_EQ(car.seat->WheelRotation, k.wheel);
    }
}

TEST_F(RemoteUse, CarButtonsReachTheSendersControllerAndASecondControllerStopsTheFirst) {
    // The controller belongs to actor 2, which is b's number in the room.
    Car first = MakeCar(cars->AddController(2));
    Send(b, M::CarControllerUpdateEvent, NetValue(NetArray{true, false, false, true}));  // left, right, down, up
    Send(c, M::CarControllerUpdateEvent, NetValue(NetArray{false, true, true, false}));  // c drives nothing
    Pump(1);
    EXPECT_TRUE(first.controller->LeftPressed);
    EXPECT_TRUE(first.controller->UpPressed);
    EXPECT_FALSE(first.controller->DownPressed);
    // At 8 per second, half a second brings the engine to about 4, so the bound of 2 leaves room
    // for frame timing.
    PumpFor(0.5f);
    EXPECT_GT(first.engine->CurrentSpeed, 2);
    EXPECT_TRUE(first.jet->IsOn());

    // Our own driving goes out as left, right, down, up.
    CarInputEventArgs input;
    input.Up = true;
    input.Right = true;
    EventBus::DispatchEvent("CarControllerUpdate", input);
    Pump(2);
    // The loop keeps the last matching event, so the comparison is with the newest state b
    // received.
    const NetEvent* sent = nullptr;
    for (const NetEvent& e : b.listener.events)
        if (e.Code == M::CarControllerUpdateEvent) sent = &e;
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->CustomData, NetValue(NetArray{false, true, false, true}));

    // From here the old controller is followed through a Ref, because first.controller dangles
    // once the replacement has been pumped through. The engine and jet may still be read.
    Ref<OnlinePlayCarController> old = first.controller;
    OnlinePlayCarController* second = cars->AddController(2);
    Pump(1);
    EXPECT_EQ(first.engine->CurrentSpeed, 0) << "the replaced controller stops its engines";
    EXPECT_FALSE(first.jet->IsOn());
    EXPECT_FALSE(old) << "and goes";
    EXPECT_EQ(cars->GetController(2), second);
}

TEST_F(RemoteUse, AReleaseFreesEverythingTheCarrierHolds) {
    Root* roots[3];
    std::vector<std::string> guids;
    // Three separate Roots in one group, set 3 apart and owned by actor 2, the peer that lifts
    // them.
    for (int i = 0; i < 3; ++i) guids.push_back(Machine(200100 + i, 2, 2, {i * 3.0f, 0, 0}, &roots[i]));
    Send(b, M::LiftedObjectsEvent, Guids(guids));
    Pump(2);
    for (Root* r : roots) EXPECT_EQ(r->GetComponent<Lifted>(), nullptr) << "not before 0.1 s";
    PumpFor(0.2f);
    for (Root* r : roots) EXPECT_NE(r->GetComponent<Lifted>(), nullptr);
    EXPECT_EQ(lifting->LiftedBy(2).size(), 3u);
    // Only the middle machine is named, which shows that a release works on the carrier's whole
    // load and not on the listed GUIDs.
    Send(b, M::ReleasedObjectsEvent, Guids({guids[1]}));
    PumpFor(0.3f);
    for (Root* r : roots) EXPECT_EQ(r->GetComponent<Lifted>(), nullptr) << "one named, all three released";
    EXPECT_TRUE(lifting->LiftedBy(2).empty());
}

// Both machines belong to actor 2 but are lifted by somebody else, so a change of owner can only
// come from the carrier's departure.
TEST_F(RemoteUse, ADepartedCarriersFreeMachinePassesToTheMasterAHingedOneDoesNot) {
    Root* free = nullptr;
    Root* hinged = nullptr;
    const std::string freeGuid = Machine(200200, 5, 2, {0, 0, 0}, &free);
    const std::string hingedGuid = Machine(200300, 6, 2, {5, 0, 0}, &hinged);
    hinged->gameObject()->AddComponent<ConfigurableJoint>();  // joined to the world
    Send(c, M::LiftedObjectsEvent, Guids({freeGuid}));
    PumpFor(0.2f);
    c.client.LeaveRoom();
    PumpFor(0.2f);
    EXPECT_EQ(groups->GetGroup(5)->GetOwnerActor(), 1) << "the master takes the free machine over";
    EXPECT_EQ(free->GetComponent<Lifted>(), nullptr);

    // c has left the room, so a new peer has to join before the hinged machine can be carried and
    // abandoned in the same way.
    RawPeer d{hub, "d"};
    d.client.Connect("hub", "1.0");
    Pump();
    d.client.JoinRoom("r");
    Pump();
    Send(d, M::LiftedObjectsEvent, Guids({hingedGuid}));
    PumpFor(0.2f);
    d.client.LeaveRoom();
    PumpFor(0.2f);
    EXPECT_EQ(groups->GetGroup(6)->GetOwnerActor(), 2) << "one hinged to the world keeps its owner";
    EXPECT_EQ(hinged->GetComponent<Lifted>(), nullptr);
}

// Each Root covers one case: lifted, never lifted, the ground with id 0, tagged as terrain, and
// lifted immediately before the delete. The ground and the terrain are lifted as well, so it is
// not a missing lift that spares them.
TEST_F(RemoteUse, ADeleteNoticeRemovesOnlyWhatTheSenderLifted) {
    Root *carried = nullptr, *untouched = nullptr, *ground = nullptr, *terrain = nullptr, *quick = nullptr;
    const std::string a = Machine(200400, 7, 2, {0, 0, 0}, &carried);
    const std::string other = Machine(200401, 7, 2, {3, 0, 0}, &untouched);
    const std::string g = Machine(0, 0, 1, {6, 0, 0}, &ground);
    const std::string t = Machine(200402, 7, 2, {9, 0, 0}, &terrain);
    const std::string q = Machine(200403, 7, 2, {12, 0, 0}, &quick);
    terrain->gameObject()->SetTag("Terrain");
    Send(b, M::LiftedObjectsEvent, Guids({a, g, t}));
    PumpFor(0.3f);
    // Taken before the delete notices go out, since the raw pointers to removed Roots must not be
    // touched afterwards.
    Ref<Root> refs[] = {carried, untouched, ground, terrain, quick};
    Send(b, M::DeleteLiftedObjectsEvent, Guids({a, other, g, t}), SendMode::Reliable, ReceiverGroup::All);
    // Both notices for this machine leave without a pump between them, so the delete arrives while
    // the lift is still in its delay.
    Send(b, M::LiftedObjectsEvent, Guids({q}));
    Send(b, M::DeleteLiftedObjectsEvent, Guids({q}), SendMode::Reliable, ReceiverGroup::All);
    PumpFor(0.5f);
    EXPECT_FALSE(refs[0]) << "lifted by the sender: deleted";
    EXPECT_TRUE(refs[1]) << "never lifted by the sender";
    EXPECT_TRUE(refs[2]) << "the ground Root";
    EXPECT_TRUE(refs[3]) << "the terrain";
    EXPECT_FALSE(refs[4]) << "a delete right behind its lift notice waits for it";
    EXPECT_FALSE(groups->GetGroup(7)->RootIds.contains(200400));
}

TEST_F(RemoteUse, AnUntouchedShellGoesAfterTenSecondsAndBurstsHarmlesslyElsewhere) {
    // Our own shell, fired into the void.
    Ref<GameObject> ours = Mortar::NetworkInstantiate(Mortar::kOnlineShellTemplate, {0, 100, 0}, Quaternion::identity);
    ASSERT_TRUE(ours);
    // Without gravity the shell hangs at its height and meets nothing, which leaves the timer as
    // the cause of its removal. The checks fall at 9.8 s and about 10.2 s.
    ours->GetComponent<Rigidbody>()->SetUseGravity(false);
    PumpFor(9.8f);
    EXPECT_TRUE(ours);
    PumpFor(0.4f);
    EXPECT_FALSE(ours) << "removed 10 s after launch";

    // b's shell: our copy bursts when b removes it, throwing bodies but hitting no item.
    NetworkViews bViews(b.client);
    int hits = 0;
    Subscription counted = EventBus::AddListener("DeleteMultiblock", [&](const EventArgs&) { ++hits; }, nullptr);
    // A 10 by 6 grid of items at height 50, two units below the shell, close enough for a blast to
    // reach.
    for (int i = 0; i < 60; ++i) {  // a damaging blast would hit some of these
        GameObject* item = GameObject::Create("Item");
        item->transform()->SetPosition({float(i % 10) - 5, 50, float(i / 10) - 5});
        item->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        item->AddComponent<MultiBlock>();
    }
    GameObject* thrown = GameObject::Create("Crate");
    thrown->transform()->SetPosition({0, 53, 0});
    thrown->AddComponent<BoxCollider>();
    auto* body = thrown->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    GameObject* theirs = bViews.Instantiate(Mortar::kOnlineShellTemplate, {0, 52, 0}, Quaternion::identity);
    ASSERT_NE(theirs, nullptr);
    // Kinematic keeps b's shell at height 52, one unit under the crate, until it is destroyed.
    theirs->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // The id is read now because theirs is gone after Destroy, and the same id finds our copy.
    const int id = theirs->GetComponent<NetworkView>()->ViewID();
    Pump();
    NetworkView* copy = manager->Views()->Find(id);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetComponent<Rigidbody>()->isKinematic()) << "another's shell follows, it does not fly";
    EXPECT_TRUE(bViews.Destroy(theirs));
    Pump();
    EXPECT_EQ(manager->Views()->Find(id), nullptr);
    EXPECT_NEAR(body->velocity().magnitude(), 25, 0.5f) << "the blast throws free bodies";
    EXPECT_EQ(hits, 0) << "but damages nothing";
}

}  // namespace
