/*
 * Sends settings and state events for built devices through the manager and reads each device back
 * through its own getters. Good contents have to apply, and contents that are short, mistyped,
 * misaddressed or not finite have to leave the value before them in place. Physics settings and
 * the connections table also depend on the sender being the master. The last test turns the
 * direction round and checks what this game sends when it is asked for its table.
 */
#include <functional>
#include <limits>

#include "blocks/connections/ConnectionsData.h"
#include "blocks/connections/ConnectionsManager.h"
#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/logic/Timer.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/switches/Switcher.h"
#include "core/Block.h"
#include "core/connections/Connection.h"
#include "engine/net/CustomTypes.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/Time.h"
#include "mods/RecalculateMassService.h"
#include "mods/RootsManager.h"
#include "tests/online/ReplicationScene.h"

namespace {

using M = OnlinePlayManager;
// Put in place of a valid float, so a content keeps its length and types and differs by value
// alone.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class DeviceStateEvents : public ReplicationScene {
protected:
    // Gives null for a missing item or component, so a test can assert on the result before using
    // it.
    template <class T> T* Device(MultiBlock* item) { return item ? item->GetComponentInChildren<T>(true) : nullptr; }
};

// Every device code: a first value applies; then contents missing an element, of a wrong type, with a
// bad or unknown GUID or a NaN change nothing; a second value still applies.
TEST_F(DeviceStateEvents, EachDeviceCodeAppliesGoodContentsAndNothingElse) {
    MultiBlock* sw = Build(ItemType::Switch, {20, 0, 20});
    MultiBlock* engine = Build(ItemType::Engine, {21, 0, 20});
    MultiBlock* hover = Build(ItemType::HoverEngine, {22, 0, 20});
    MultiBlock* controller = Build(ItemType::Controller, {23, 0, 20});
    MultiBlock* timer = Build(ItemType::Timer, {24, 0, 20});
    MultiBlock* mortar = Build(ItemType::Mortar, {25, 0, 20});
    MultiBlock* block = Build(ItemType::WoodBlock, {26, 0, 20});
    // Taken from the scene and not built, because a suspension built here waits for a peer's names
    // before it makes its moving part.
    Suspension* spring = GameObject::FindObjectOfType<Suspension>();
    ASSERT_TRUE(sw && engine && hover && controller && timer && mortar && block && spring);
    ASSERT_TRUE(spring->ConfigurableJoint) << "the demo's suspension has its joint";
    const std::string springGuid = spring->GetComponentInParent<MultiBlock>()->GUID.ToString();
    const auto id = [](MultiBlock* i) { return i->GUID.ToString(); };

    // `value` reads the device afresh on each call and turns the result into a float, so one loop
    // can compare switches, whole numbers and floats alike.
    struct Case {
        const char* name;
        uint8_t code;
        NetArray first, second;
        std::function<float()> value;
        float v1, v2;
    };
    // The two values of a case differ, so either event failing to apply is seen. The getters
    // capture the item pointers by reference and must not outlive this test.
    const Case cases[] = {
        {"switch", M::SwitchValueSetEvent, {id(sw), true}, {id(sw), false},
         [&] { return Device<Switcher>(sw)->IsOn() ? 1.0f : 0.0f; }, 1, 0},
        {"engine", M::GasEngineSettingsUpdateEvent, {id(engine), int32_t{7}}, {id(engine), int32_t{3}},
         [&] { return Device<GasEngine>(engine)->MaxSpeed(); }, 7, 3},
        {"hover", M::HoverSettingsUpdateEvent, {id(hover), 2.5f}, {id(hover), 4.0f},
         [&] { return Device<HoverEngine>(hover)->HoverLevel(); }, 2.5f, 4},
        {"suspension", M::SuspensionSettingsUpdateEvent, {springGuid, 1500.0f}, {springGuid, 900.0f},
         [&] { return spring->Stiffness(); }, 1500, 900},
        {"controller", M::ControllerSettingsUpdateEvent, {id(controller), true, 2.0f, false},
         {id(controller), false, 3.0f, false}, [&] { return Device<Controller>(controller)->Speed(); }, 2, 3},
        {"timer", M::TimerSettingsUpdateEvent, {id(timer), int32_t{40}}, {id(timer), int32_t{80}},
         [&] { return static_cast<float>(Device<Timer>(timer)->BufferSize()); }, 40, 80},
        {"mortar", M::MortarSettingsUpdateEvent, {id(mortar), 2.0f, 30.0f}, {id(mortar), 1.0f, 25.0f},
         [&] { return Device<Mortar>(mortar)->BulletSpeed; }, 30, 25},
        {"bearing way", M::BearingToggledEvent, {id(block), int32_t{0}, int32_t{2}, int32_t{-1}},
         {id(block), int32_t{0}, int32_t{2}, int32_t{1}},
         [&] { return static_cast<float>(block->Blocks[0]->GetMultiplierBySide(BlockSide::Left)); }, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->Receive(c.code, kGuest, NetValue(c.first));
        EXPECT_EQ(c.value(), c.v1);
        std::vector<NetArray> bad;
        // Bad contents are made from the second value while the device holds the first. For the
        // engine, a bad content that got through would read 3 instead of 7.
        bad.push_back(NetArray(c.second.begin(), c.second.end() - 1));  // missing element
        NetArray wrongType = c.second;
        // Element 1 is a flag or a number in every case of the table, so text is the wrong type
        // for each of them.
        wrongType[1] = NetValue("x");
        bad.push_back(wrongType);
        NetArray badGuid = c.second;
        badGuid[0] = NetValue("3F2504E0-not-a-guid");
        bad.push_back(badGuid);
        NetArray unknown = c.second;
        // This GUID parses but belongs to no item, so the refusal comes from the lookup and not
        // from the parser.
        unknown[0] = NetValue(NewGuid());
        bad.push_back(unknown);
        // Element 0 is the GUID, so the search starts at 1. Each float gets a content of its own:
        // the mortar has two and is tried twice, the engine has none and is not tried.
        for (size_t i = 1; i < c.second.size(); ++i)
            if (c.second[i].Is<float>()) {
                NetArray nan = c.second;
                nan[i] = NetValue(kNaN);
                bad.push_back(nan);
            }
        for (const NetArray& b : bad) {
            manager->Receive(c.code, kGuest, NetValue(b));
            EXPECT_EQ(c.value(), c.v1);
        }
        manager->Receive(c.code, kGuest, NetValue(c.second));
        EXPECT_EQ(c.value(), c.v2) << "a later good event applies";
    }
    // The loop watched one value per device. These read others from the last good contents: the
    // mortar's 1.0 and the controller's first flag.
    EXPECT_EQ(Device<Mortar>(mortar)->ExplosionDelay, 1.0f);
    EXPECT_FALSE(Device<Controller>(controller)->IsLooped());
}

TEST_F(DeviceStateEvents, ABearingToggleOffTheItemIsSkippedWithALogLine) {
    MultiBlock* block = Build(ItemType::WoodBlock, {27, 0, 20});
    ASSERT_NE(block, nullptr);
    const std::string guid = block->GUID.ToString();
    // The pairs step off the item one way at a time: cells 1 and -1 with a valid side, then sides
    // 6 and -1 on cell 0.
    for (const auto& [index, side] : {std::pair{1, 2}, std::pair{-1, 2}, std::pair{0, 6}, std::pair{0, -1}})
        manager->Receive(M::BearingToggledEvent, kGuest, NetValue(NetArray{guid, int32_t{index}, int32_t{side}, int32_t{-1}}));
    // All six sides are read because a wrong index might land on a neighbour. Each must still be
    // 1, as the events asked for -1.
    for (int side = 0; side < 6; ++side) EXPECT_EQ(block->Blocks[0]->GetMultiplierBySide(static_cast<BlockSide>(side)), 1);
    EXPECT_TRUE(Logged("bearing toggle skipped"));
}

// Programs change only when sent, and only as far as both lists reach.
TEST_F(DeviceStateEvents, ControllerProgramsFollowOnlyWhenSent) {
    MultiBlock* item = Build(ItemType::Controller, {28, 0, 20});
    Controller* c = Device<Controller>(item);
    ASSERT_NE(c, nullptr);
    // The infos are made by hand, since this controller has no bearings to take them from. The 5
    // marks a program that nobody has replaced.
    c->BearingInfos.resize(3);
    for (BearingInfo& info : c->BearingInfos) info.Tasks = {0, 5};
    const std::string guid = item->GUID.ToString();
    // The last flag is false, so no rows follow and the programs keep their 5 while the speed
    // becomes 1.5.
    manager->Receive(M::ControllerSettingsUpdateEvent, kGuest, NetValue(NetArray{guid, true, 1.5f, false}));
    for (const BearingInfo& info : c->BearingInfos) EXPECT_EQ(info.Tasks[1], 5);
    // Three ways to announce rows and not deliver them: none follow, the flag is a number, and a
    // flat list stands where a list of rows belongs.
    manager->Receive(M::ControllerSettingsUpdateEvent, kGuest, NetValue(NetArray{guid, true, 1.5f, true}));
    manager->Receive(M::ControllerSettingsUpdateEvent, kGuest,
                     NetValue(NetArray{guid, false, 2.5f, int32_t{1}, NetIntArrays{{0, 90}}}));
    manager->Receive(M::ControllerSettingsUpdateEvent, kGuest,
                     NetValue(NetArray{guid, false, 2.5f, true, NetIntArray{0, 90}}));
    EXPECT_EQ(c->BearingInfos[0].Tasks[1], 5) << "rows announced but missing or of another shape: dropped";
    // The last two refused events held a valid speed of 2.5, so 1.5 shows that an event is checked
    // as a whole before any part is applied.
    EXPECT_EQ(c->Speed(), 1.5f);
    // Two rows for three infos: the first two take 90 and 45, and the third keeps its 5.
    manager->Receive(M::ControllerSettingsUpdateEvent, kGuest,
                     NetValue(NetArray{guid, true, 1.5f, true, NetIntArrays{{0, 90}, {0, 45}}}));
    EXPECT_EQ(c->BearingInfos[0].Tasks[1], 90);
    EXPECT_EQ(c->BearingInfos[1].Tasks[1], 45);
    EXPECT_EQ(c->BearingInfos[2].Tasks[1], 5);
    EXPECT_EQ(c->BearingInfos[0].Tasks[2], 0);
    EXPECT_EQ(c->StepCount(), 1);
}

TEST_F(DeviceStateEvents, APeersSuspensionBuildsItsMovingPartUnderThePeersNames) {
    MultiBlock* item = Build(ItemType::Suspension, {29, 0, 20});
    Suspension* s = Device<Suspension>(item);
    ASSERT_NE(s, nullptr);
    // Gives the suspension time to set itself up, so that its still waiting afterwards means
    // something.
    Pump(2);
    ASSERT_FALSE(s->initialized()) << "a peer's suspension waits for its names";
    const std::string base = NewGuid(), root = NewGuid();
    // The first content has a root name that does not parse and the second lacks the item's GUID.
    // Neither may use up the one initialisation.
    manager->Receive(M::SuspensionInitializeEvent, kGuest, NetValue(NetArray{base, "bad", int32_t{300001}, item->GUID.ToString()}));
    manager->Receive(M::SuspensionInitializeEvent, kGuest, NetValue(NetArray{base, root, int32_t{300001}}));
    EXPECT_FALSE(s->initialized());
    // The new Root and base item are registered under the sender's GUIDs, so later events that
    // name them find the same objects here.
    manager->Receive(M::SuspensionInitializeEvent, kGuest, NetValue(NetArray{base, root, int32_t{300001}, item->GUID.ToString()}));
    EXPECT_TRUE(s->initialized());
    EXPECT_NE(RootsManager::Instance()->GetRoot(root), nullptr);
    EXPECT_NE(Item(base), nullptr);
    // Looks at what both clients received: passing the names on again would echo a peer's event
    // back to the room.
    EXPECT_EQ(Count(g, M::SuspensionInitializeEvent) + Count(m, M::SuspensionInitializeEvent), 0) << "nothing sent";
}

TEST_F(DeviceStateEvents, PhysicsSettingsCountOnlyFromTheMasterAndWithinTheSlidersSteps) {
    RecalculateMassService* mass = RecalculateMassService::Instance();
    ASSERT_NE(mass, nullptr);
    // Switched on first, so that a false getting through would be visible.
    mass->Active = true;
    // The step is global to the engine, so it is saved here and put back at the end for the tests
    // that follow.
    const float step = Time::fixedDeltaTime();
    // In order: a step too long, one too short, a NaN, a missing flag, a whole number for the step
    // and a number for the flag.
    const NetArray bad[] = {
        {0.5f, false}, {0.001f, false}, {kNaN, false}, {0.014f}, {int32_t{1}, false}, {0.014f, int32_t{0}}};
    for (const NetArray& b : bad) manager->Receive(M::PhysicsSettingsChangeEvent, kMaster, NetValue(b));
    // The same content is accepted from the master right after this, so the sender is the only
    // reason to refuse it.
    manager->Receive(M::PhysicsSettingsChangeEvent, kGuest, NetValue(NetArray{0.014f, false}));
    EXPECT_EQ(Time::fixedDeltaTime(), step);
    EXPECT_TRUE(mass->Active);
    manager->Receive(M::PhysicsSettingsChangeEvent, kMaster, NetValue(NetArray{0.014f, false}));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.014f);
    EXPECT_FALSE(mass->Active);
    // A second step with the flag reversed shows that both parts follow the master each time and
    // not just once.
    manager->Receive(M::PhysicsSettingsChangeEvent, kMaster, NetValue(NetArray{0.0065f, true}));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.0065f);
    EXPECT_TRUE(mass->Active);
    Time::SetFixedDeltaTime(step);
}

// The master's table lists A -> [B, C] while here A leads to [C, D]: B is linked, D unlinked, C kept.
TEST_F(DeviceStateEvents, TheMastersConnectionsTableIsMatchedLinkByLink) {
    MultiBlock* a = Build(ItemType::Switch, {30, 0, 20});
    MultiBlock* b = Build(ItemType::FlashLights, {31, 0, 20});
    MultiBlock* c = Build(ItemType::FlashLights, {32, 0, 20});
    MultiBlock* d = Build(ItemType::FlashLights, {33, 0, 20});
    ASSERT_TRUE(a && b && c && d);
    const auto point = [](MultiBlock* i) { return i->Connection->GUID.ToString(); };
    // The starting links are made through the ordinary connect event, so they are of the same kind
    // as links made in play.
    for (MultiBlock* to : {c, d})
        manager->Receive(M::ConnectionsConnectedEvent, kGuest, NetValue(NetArray{point(a), point(to)}));
    ASSERT_TRUE(a->Connection->OutgoingContains(*d->Connection));
    ConnectionsData table;
    table.Data[point(a)] = {point(b), point(c)};
    const std::string stranger = NewGuid();
    // A source that does not exist here must be logged and passed over without holding up the
    // entry for A.
    table.Data[stranger] = {point(b)};
    const NetValue content(NetArray{*CustomTypes::Make(table)});

    // A guest's table, a record that cannot be read and an empty content. A to D must survive
    // them, as unlinking on a bad table would cut good links.
    manager->Receive(M::MasterSendsConnectionsInfoEvent, kGuest, content);
    manager->Receive(M::MasterSendsConnectionsInfoEvent, kMaster, NetValue(NetArray{NetCustom{'C', {0x90}}}));
    manager->Receive(M::MasterSendsConnectionsInfoEvent, kMaster, NetValue(NetArray{}));
    EXPECT_FALSE(a->Connection->OutgoingContains(*b->Connection));
    EXPECT_TRUE(a->Connection->OutgoingContains(*d->Connection));

    // The same content as the guest's, now from the master, so the sender alone makes the
    // difference.
    manager->Receive(M::MasterSendsConnectionsInfoEvent, kMaster, content);
    EXPECT_TRUE(a->Connection->OutgoingContains(*b->Connection));
    EXPECT_TRUE(a->Connection->OutgoingContains(*c->Connection));
    EXPECT_FALSE(a->Connection->OutgoingContains(*d->Connection));
    EXPECT_TRUE(Logged("No such connection " + stranger));
}

// Only the master answers a request for the connections table, to the asker alone.
TEST_F(DeviceStateEvents, OnlyTheMasterAnswersAConnectionsRequest) {
    // While the other client is still master, the request must go unanswered here, or the asker
    // could get two tables.
    SendToGame(g, M::ClientAsksForConnectionsInfoEvent, NetValue(NetArray{}));
    Pump();
    EXPECT_EQ(Count(g, M::MasterSendsConnectionsInfoEvent), 0) << "the game is not the master";
    // When the master leaves the room the role passes to this game, and Pump lets that news arrive
    // before it is checked.
    m.client.LeaveRoom();
    Pump();
    ASSERT_TRUE(manager->IsMasterClient());
    // Starts the count afresh, so that the single answer expected below belongs to the second
    // request.
    g.listener.events.clear();
    SendToGame(g, M::ClientAsksForConnectionsInfoEvent, NetValue(NetArray{}));
    Pump();
    ASSERT_EQ(Count(g, M::MasterSendsConnectionsInfoEvent), 1);
    for (const NetEvent& e : g.listener.events)
        if (e.Code == M::MasterSendsConnectionsInfoEvent) {
            const NetArray* items = e.CustomData.Get<NetArray>();
            ASSERT_TRUE(items && items->size() == 1);
            // Reads the answer back with the same code a receiver uses and compares it with the
            // live table, which covers packing as well as content.
            const std::optional<ConnectionsData> table = CustomTypes::Read<ConnectionsData>((*items)[0]);
            ASSERT_TRUE(table);
            EXPECT_EQ(table->Data, ConnectionsManager::Instance()->GetData().Data);
        }
}

}  // namespace
