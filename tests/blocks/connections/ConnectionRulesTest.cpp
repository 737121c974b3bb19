/*
 * Checks the rules that join and part pairs of connection points, from the hash of a pair of kinds
 * to what each end holds afterwards. Tests build points and their components in the signal scene,
 * call Connect or Disconnect with the points in one order or the other, and then look at the links
 * and at the state the rule changed, such as a bearing's neutral flag, a panel's numbering or a
 * receiver's log. A refused join must leave both the links and that state as they were. Two
 * further paths are covered at the end: joining by GUID text, and lines that follow moving points.
 */
#include "../SignalScene.h"

#include <set>

#include "blocks/connections/ItemTypePair.h"
#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/mortar/Mortar.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"

namespace {

using Rules = SignalScene;

TEST(ItemTypePair, HashAndTextAreThoseEveryPeerUses) {
    const ItemTypePair engineBearing{ItemType::Engine, ItemType::Bearing};
    // The literal pins the hash formula and the numbers of the two kinds together. If either
    // changes, peers that still use the old hash no longer agree on the pair.
    EXPECT_EQ(engineBearing.GetHashCode(), -942496548);
    EXPECT_EQ(engineBearing.ToString(), "Engine:Bearing");
    EXPECT_NE(engineBearing, (ItemTypePair{ItemType::Bearing, ItemType::Engine})) << "ordered";
    // Equality by hash is exact over every pair of kinds: no two pairs share a hash.
    std::set<int32_t> hashes;
    // The walk takes ordered pairs, including a kind with itself, so n kinds must give n * n
    // hashes: 3 kinds would need 9. It relies on the kinds being numbered from 0 without gaps.
    for (int a = 0; a < kItemTypeCount; ++a)
        for (int b = 0; b < kItemTypeCount; ++b)
            hashes.insert(ItemTypePair{static_cast<ItemType>(a), static_cast<ItemType>(b)}.GetHashCode());
    EXPECT_EQ(hashes.size(), size_t(kItemTypeCount) * kItemTypeCount);
}

TEST_F(Rules, TableHolds495PairsWithBothActions) {
    EXPECT_EQ(rules().ConnectActions.size(), 495u);
    EXPECT_EQ(rules().DisconnectActions.size(), 495u);
    // Equal sizes, plus each connect key being found among the disconnect keys, prove that both
    // tables hold the same pairs. No link can then be made that has no action to part it.
    for (const auto& [pair, action] : rules().ConnectActions) {
        SCOPED_TRACE(pair.ToString());
        EXPECT_TRUE(rules().DisconnectActions.contains(pair));
        // A key can be present with an empty action, which contains() would not notice.
        EXPECT_TRUE(static_cast<bool>(action));
    }
    struct Case {
        ItemType a, b;
        bool want;
        const char* why;
    };
    const Case cases[] = {
        {ItemType::Switch, ItemType::Switch, false, "two senders"},
        {ItemType::Pixel, ItemType::Pixel, false, "two receivers"},
        {ItemType::Switch, ItemType::Bearing, false, "a bearing takes no signal"},
        {ItemType::Inverter, ItemType::Switch, false, "the inverter has no rule at all"},
        {ItemType::Sign, ItemType::Switch, false, "nor the sign"},
        {ItemType::Switch, ItemType::Engine, true, "sender to receiver"},
        {ItemType::Engine, ItemType::Switch, true, "either order"},
        {ItemType::LogicAnd, ItemType::Timer, true, "logic to logic"},
        {ItemType::Timer, ItemType::Timer, true, "a logic kind with itself"},
        {ItemType::Mortar, ItemType::PushButton, true, "receiver first"},
        {ItemType::Camera, ItemType::TV, true, "camera feeds TV"},
        {ItemType::PassengerSeat, ItemType::PushButton, true, "passenger seat panel"},
        {ItemType::PassengerSeat, ItemType::Bearing, false, "a passenger seat steers nothing"},
        {ItemType::WheelModBlock, ItemType::SimpleModBlock, true, "the two mod kinds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(rules().ConnectActions.contains(ItemTypePair{c.a, c.b}), c.want);
        Connection* a = MakePoint(c.a, false, false);
        Connection* b = MakePoint(c.b, false, false);
        // For the mod kinds only the table entry is checked, so the last row says nothing about
        // CanConnect.
        if (!IsModKind(c.a) && !IsModKind(c.b)) {
            EXPECT_EQ(rules().CanConnect(*a, *b), c.want);
        }
    }
}

TEST_F(Rules, SignalJoinWiresTheSenderWhicheverIsSelectedFirst) {
    std::vector<Received> log;
    Connection* pixel = MakeRecorder(ItemType::Pixel, log);
    auto [sw, swPoint] = MakeSwitch();
    // Switched on before the join, so the value delivered at once is true and can't be mistaken
    // for a default.
    sw->SetIsOn(true);
    rules().Connect(*pixel, *swPoint);  // the pixel selected first
    ExpectLinked(*swPoint, *pixel);
    ASSERT_EQ(log.size(), 1u) << "the receiver sees the sender's value at once";
    EXPECT_TRUE(log[0].value);
    EXPECT_EQ(log[0].sender, swPoint->GUID.ToGuid());
    const LineRenderer* line = swPoint->OutgoingConnections[0].LineRenderer.get();
    EXPECT_EQ(line->GetPosition(0), swPoint->transform()->position()) << "the line starts at the sender";

    // A receiver may not take each delivery for a change of value, because a sender passes repeats
    // on as well.
    sw->SetIsOn(true);
    EXPECT_EQ(log.size(), 2u) << "the same value twice is delivered twice";

    rules().Disconnect(*pixel, *swPoint);
    ExpectUnlinked(*swPoint, *pixel);
    // The log so far: true at the join, true from the repeat, then false and the removal from
    // parting, four in all. The false lets the receiver drop the value it was last given before
    // the sender disappears from it.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_FALSE(log[2].removed);
    EXPECT_FALSE(log[2].value) << "false first";
    EXPECT_TRUE(log[3].removed) << "then the removal";
    EXPECT_EQ(log[3].sender, swPoint->GUID.ToGuid());
    EXPECT_TRUE(swPoint->GetComponent<SignalSender>()->SignalReceivers.empty());
}

TEST_F(Rules, IncomingLimitRefusesTheNextSignalLinkAndLeavesBothPointsUnchanged) {
    std::vector<Received> log;
    // The last argument lets this lamp take one incoming link, so p1 fills it and p2 must be
    // refused.
    Connection* lamp = MakeRecorder(ItemType::FlashLights, log, 1);
    auto [s1, p1] = MakeSwitch();
    auto [s2, p2] = MakeSwitch();
    rules().Connect(*p1, *lamp);
    rules().Connect(*p2, *lamp);
    ExpectLinked(*p1, *lamp);
    ExpectUnlinked(*p2, *lamp);
    // The sender's own list is checked apart from the links, since a half-made join could still
    // deliver signals while neither point shows a connection.
    EXPECT_TRUE(p2->GetComponent<SignalSender>()->SignalReceivers.empty());
    // The single entry is the value from the first switch. The refused one never reached the lamp.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Rules, TwoGatesWireFirstSelectedToSecondAndPartInEitherOrder) {
    auto [g1, a] = MakeGate(LogicType::Or, ItemType::LogicOr);
    auto [g2, b] = MakeGate(LogicType::And, ItemType::LogicAnd);
    // Either gate could be the sender, so the kinds can't settle the direction and the order of
    // selection does: b sends to a.
    rules().Connect(*b, *a);
    ExpectLinked(*b, *a);
    EXPECT_FALSE(a->GetComponent<SignalSender>()->SignalReceivers.size());
    rules().Disconnect(*a, *b);  // the other order parts them too
    ExpectUnlinked(*a, *b);
    // The link ran from b to a, but was parted as (a, b). The rule has to find the true direction,
    // or b would go on sending to a.
    EXPECT_TRUE(b->GetComponent<SignalSender>()->SignalReceivers.empty());
}

TEST_F(Rules, EngineDrivesOnlyANeutralBearingAndReleasesIt) {
    GameObject* engineItem = GameObject::Create("Engine");
    auto* engine = engineItem->AddComponent<GasEngine>();
    Connection* enginePoint = MakePoint(ItemType::Engine, false, true, engineItem);
    auto [bearing, bearingPoint] = MakeBearing();

    rules().Connect(*bearingPoint, *enginePoint);  // either order
    ExpectLinked(*enginePoint, *bearingPoint);
    // The point's flag, the bearing's flag and its neutral state change together on joining, and
    // all three go back on release.
    EXPECT_TRUE(bearingPoint->IsBearingAndConnectedToEngine);
    EXPECT_TRUE(bearing->IsControlledByEngine);
    EXPECT_FALSE(bearing->IsNeutral);
    ASSERT_EQ(engine->Bearings.size(), 1u);

    // A driven bearing is refused by a second engine and by a controller.
    GameObject* otherItem = GameObject::Create("Engine2");
    auto* other = otherItem->AddComponent<GasEngine>();
    Connection* otherPoint = MakePoint(ItemType::Engine, false, true, otherItem);
    rules().Connect(*otherPoint, *bearingPoint);
    // The engine's own list is checked too, since an entry there would let it drive a bearing it
    // isn't linked to.
    EXPECT_TRUE(other->Bearings.empty());
    ExpectUnlinked(*otherPoint, *bearingPoint);

    rules().Disconnect(*enginePoint, *bearingPoint);
    ExpectUnlinked(*enginePoint, *bearingPoint);
    // Neutral again is the state an engine needs to find, so the bearing can be taken once more.
    EXPECT_TRUE(bearing->IsNeutral);
    EXPECT_FALSE(bearing->IsControlledByEngine);
    EXPECT_FALSE(bearingPoint->IsBearingAndConnectedToEngine);
    EXPECT_TRUE(engine->Bearings.empty());
}

TEST_F(Rules, ControllerTakesAtMost99BearingsAndRenumbersOnUnlink) {
    GameObject* item = GameObject::Create("Controller");
    auto* controller = item->AddComponent<Controller>();
    Connection* cPoint = MakePoint(ItemType::Controller, false, true, item);
    std::vector<std::pair<Bearing*, Connection*>> bearings;
    // One more than the limit: the pass with i = 99 offers the hundredth bearing, which is the one
    // refused.
    for (int i = 0; i < 100; ++i) {
        bearings.push_back(MakeBearing());
        rules().Connect(*cPoint, *bearings.back().second);
    }
    // The size is asserted because the lines below index into the list.
    ASSERT_EQ(controller->BearingInfos.size(), 99u) << "99, not 100";
    EXPECT_TRUE(bearings[99].first->IsNeutral);
    ExpectUnlinked(*cPoint, *bearings[99].second);
    // Numbering starts at 1, so bearings[0] has number 1 and bearings[98] has number 99. A bearing
    // without a controller has -1.
    EXPECT_EQ(bearings[0].first->Index(), 1);
    EXPECT_EQ(bearings[98].first->Index(), 99);
    EXPECT_EQ(controller->BearingInfos[0].ConnectionGuid, bearings[0].second->GUID.ToString());

    // Number 2 leaves and the later ones close the gap: bearings[2] goes from 3 to 2 and
    // bearings[98] from 99 to 98, while bearings[0] keeps 1.
    rules().Disconnect(*bearings[1].second, *cPoint);  // the second one goes
    EXPECT_EQ(bearings[1].first->Index(), -1);
    EXPECT_TRUE(bearings[1].first->IsNeutral);
    EXPECT_EQ(bearings[0].first->Index(), 1);
    EXPECT_EQ(bearings[2].first->Index(), 2);
    EXPECT_EQ(bearings[98].first->Index(), 98);
    EXPECT_EQ(controller->BearingInfos.size(), 98u);
}

TEST_F(Rules, SeatPanelTakesAnySwitchButAButtonOnlyUpToTenEntries) {
    GameObject* seatItem = GameObject::Create("Seat");
    auto* seat = seatItem->AddComponent<DriverSeat>();
    Connection* seatPoint = MakePoint(ItemType::DriverSeat, false, false, seatItem);
    std::vector<std::pair<Switcher*, Connection*>> switches;
    // Nine switches take numbers 1 to 9. The limit for buttons counts the entries of the whole
    // panel, so the next button finds 9 and gets number 10, while the one after it finds 10 and is
    // refused.
    for (int i = 0; i < 9; ++i) {
        switches.push_back(MakeSwitch());
        rules().Connect(*seatPoint, *switches.back().second);
    }
    auto [b10, b10Point] = MakeButton();
    rules().Connect(*b10Point, *seatPoint);
    ASSERT_EQ(seat->Buttons.size(), 10u) << "a button joins a panel of 9";
    EXPECT_EQ(b10->Index(), 10);
    auto [b11, b11Point] = MakeButton();
    rules().Connect(*b11Point, *seatPoint);
    EXPECT_EQ(seat->Buttons.size(), 10u) << "but not one of 10";
    EXPECT_EQ(b11->Index(), -1);
    ExpectUnlinked(*b11Point, *seatPoint);
    // The same full panel that refused a button takes this switch as number 11, so the limit
    // depends on the kind being added.
    switches.push_back(MakeSwitch());
    rules().Connect(*switches.back().second, *seatPoint);
    EXPECT_EQ(seat->Buttons.size(), 11u) << "switches have no limit";
    EXPECT_EQ(switches.back().first->Index(), 11);

    // switches[1] held number 2. Each later entry moves down by one, whatever its kind:
    // switches[2] from 3 to 2, and the button from 10 to 9.
    rules().Disconnect(*seatPoint, *switches[1].second);
    EXPECT_EQ(switches[1].first->Index(), -1);
    EXPECT_EQ(switches[0].first->Index(), 1);
    EXPECT_EQ(switches[2].first->Index(), 2);
    EXPECT_EQ(b10->Index(), 9) << "buttons and switches share one numbering";
    ExpectUnlinked(*switches[1].second, *seatPoint);
}

TEST_F(Rules, PassengerSeatPanelRenumbersLikeTheDriversSeat) {
    GameObject* seatItem = GameObject::Create("Passenger");
    auto* seat = seatItem->AddComponent<PassengerSeat>();
    Connection* seatPoint = MakePoint(ItemType::PassengerSeat, false, false, seatItem);
    auto [s1, p1] = MakeSwitch();
    auto [s2, p2] = MakeButton();
    auto [s3, p3] = MakeSwitch();
    for (Connection* p : {p1, p2, p3}) rules().Connect(*p, *seatPoint);
    // The button in the middle held number 2, so s3 drops from 3 to 2 and s1 stays at 1.
    rules().Disconnect(*p2, *seatPoint);
    EXPECT_EQ(seat->Buttons.size(), 2u);
    EXPECT_EQ(s1->Index(), 1);
    EXPECT_EQ(s3->Index(), 2);
    EXPECT_EQ(s2->Index(), -1);
}

TEST_F(Rules, SeatTakesEnginesJetsAndControllersAndReleasesThem) {
    GameObject* seatItem = GameObject::Create("Seat");
    seatItem->AddComponent<DriverSeat>();
    Connection* seatPoint = MakePoint(ItemType::DriverSeat, false, false, seatItem);

    GameObject* engineItem = GameObject::Create("Engine");
    auto* engine = engineItem->AddComponent<GasEngine>();
    // A maximum other than 0 makes the two states differ: 0 while the seat holds the engine, 7
    // once it is released.
    engine->SetMaxSpeed(7);
    Connection* enginePoint = MakePoint(ItemType::Engine, false, true, engineItem);
    rules().Connect(*enginePoint, *seatPoint);
    EXPECT_TRUE(engine->IsDriverSeatConnected);
    EXPECT_EQ(engine->CurrentSpeed, 0.0f);
    ExpectLinked(*seatPoint, *enginePoint);
    rules().Disconnect(*seatPoint, *enginePoint);
    EXPECT_FALSE(engine->IsDriverSeatConnected);
    EXPECT_EQ(engine->CurrentSpeed, 7.0f) << "released: maximum speed";

    // An engine that already receives a signal cannot be taken by a seat.
    auto [sw, swPoint] = MakeSwitch();
    // The order matters here: the signal has to be on the engine before the seat asks for it.
    rules().Connect(*swPoint, *enginePoint);
    rules().Connect(*seatPoint, *enginePoint);
    EXPECT_FALSE(engine->IsDriverSeatConnected);
    ExpectUnlinked(*seatPoint, *enginePoint);

    GameObject* jetItem = GameObject::Create("Jet");
    auto* jet = jetItem->AddComponent<JetEngine>();
    Connection* jetPoint = MakePoint(ItemType::VK1_A_Jet, false, true, jetItem);
    rules().Connect(*seatPoint, *jetPoint);
    // Being taken leaves the jet off and being released turns it on, so the check after Disconnect
    // sees a real change.
    EXPECT_TRUE(jet->IsDriverSeatConnected);
    EXPECT_FALSE(jet->IsOn());
    rules().Disconnect(*jetPoint, *seatPoint);
    EXPECT_TRUE(jet->IsOn()) << "released: the thruster is switched on";

    // A controller is taken even with a signal on it, and switched off both ways.
    GameObject* cItem = GameObject::Create("Controller");
    auto* controller = cItem->AddComponent<Controller>();
    Connection* cPoint = MakePoint(ItemType::Controller, false, true, cItem, 2);
    auto [sw2, sw2Point] = MakeSwitch();
    rules().Connect(*sw2Point, *cPoint);
    // Turned on just before the join, so the off state seen afterwards must come from the join
    // itself.
    controller->SetIsOn(true);
    rules().Connect(*seatPoint, *cPoint);
    EXPECT_TRUE(controller->IsInputConnected);
    EXPECT_FALSE(controller->IsOn());
    // Turned on again for the same reason. Otherwise the controller would still be off from the
    // join, and the check after release would prove nothing.
    controller->SetIsOn(true);
    rules().Disconnect(*seatPoint, *cPoint);
    EXPECT_FALSE(controller->IsInputConnected);
    EXPECT_FALSE(controller->IsOn()) << "released: switched off";
}

TEST_F(Rules, PushButtonWiredToAMortarKnowsIt) {
    auto [button, bPoint] = MakeButton();
    GameObject* mortarItem = GameObject::Create("Mortar");
    auto* mortar = mortarItem->AddComponent<Mortar>();
    Connection* mPoint = MakePoint(ItemType::Mortar, false, true, mortarItem);
    // The mortar listens through the receiver on its own point, and this is set before Init so
    // that Init finds it in place.
    mortar->SignalReceiver = mPoint->GetComponent<MultiSignalReceiver>();
    mortar->Init();
    // The mortar is given first, yet the button must still be the end that learns of the other.
    rules().Connect(*mPoint, *bPoint);
    EXPECT_EQ(button->Mortar.get(), mortar);
    int shots = 0;
    // Subscribed after the join, so only shots from the two calls below are counted.
    Subscription shotSub = EventBus::AddListener("MortarShootSend", [&](const EventArgs&) { ++shots; });
    // The first call goes from false to true and fires. The second repeats true, which is no edge,
    // so the count stays at 1.
    button->SetIsOn(true);
    button->SetIsOn(true);
    EXPECT_EQ(shots, 1) << "only a rising edge fires";
    rules().Disconnect(*bPoint, *mPoint);
    // The button's reference must go with the link, or it would still name a mortar it is no
    // longer wired to.
    EXPECT_EQ(button->Mortar.get(), nullptr);
}

TEST_F(Rules, ByGuidGoesThroughTheRegistry) {
    std::vector<Received> log;
    auto [sw, swPoint] = MakeSwitch();
    Connection* lamp = MakeRecorder(ItemType::Beacon, log);
    // The texts are looked up in the registry and the points found there are joined by the usual
    // rules, so both ends must be registered.
    rules().ConnectByGuid(swPoint->GUID.ToString(), lamp->GUID.ToString());
    ExpectLinked(*swPoint, *lamp);
    rules().ConnectByGuid(swPoint->GUID.ToString(), Guid::NewGuid().ToString());  // logged, nothing else
    rules().DisconnectByGuid(swPoint->GUID.ToString(), lamp->GUID.ToString());
    ExpectUnlinked(*swPoint, *lamp);
}

}  // namespace

namespace {

// A link's line stays on its ends while the machine moves, with the connect tool in hand or not
// (a machine lifted by the gravity tool or driven away takes its lines with it).
TEST_F(Rules, LinkLinesFollowTheirEndsWhicheverToolIsInHand) {
    std::vector<Received> log;
    auto [sw, a] = MakeSwitch();
    Connection* b = MakeRecorder(ItemType::Pixel, log);
    rules().Connect(*a, *b);
    const LineRenderer* line = a->OutgoingConnections[0].LineRenderer.get();
    // Both ends refer to the same line object. With a line for each end, moving one could leave
    // the other behind.
    ASSERT_EQ(line, b->IncomingConnections[0].LineRenderer.get()) << "one line for the link";
    for (const bool toolInHand : {false, true}) {
        SCOPED_TRACE(toolInHand ? "connect tool in hand" : "another tool in hand");
        Connection::Active = toolInHand;
        // Each pass uses other positions, so a line left where the previous pass put it can't
        // match by chance.
        const Vector3 from = toolInHand ? Vector3(5, 0, 0) : Vector3(-3, 2, 1);
        const Vector3 to = toolInHand ? Vector3(0, 5, 0) : Vector3(4, 1, -2);
        a->transform()->SetPosition(from);
        b->transform()->SetPosition(to);
        // Moving the points is not expected to move the line at once. The check comes after one
        // step, when the line has caught up with both ends.
        Engine::Step(0.02f);
        EXPECT_EQ(line->GetPosition(0), from) << "source end";
        EXPECT_EQ(line->GetPosition(1), to) << "target end";
    }
    // Active is static and would carry over into later tests in the same process. The checks in
    // the loop are EXPECTs, so a failure there still reaches this line.
    Connection::Active = false;
}

}  // namespace
