/*
 * Feeds hand-built network contents to the manager, as if a guest or the master had sent them, and
 * reads the scene back to see what was built, linked, moved, painted or removed. Most tests send
 * refused contents first and then a good one, often under the same GUID, which shows that a
 * refusal leaves nothing behind. The block data tests work in passes: one event from the master
 * builds or moves an item, and a later one brings its looks and bearings into line. Removals are
 * checked after a Pump, because objects may go a frame later than the event.
 */
#include <limits>

#include "blocks/connections/ConnectionsManager.h"
#include "blocks/engines/GasEngine.h"
#include "core/Block.h"
#include "core/Decoration.h"
#include "core/bearings/Bearing.h"
#include "core/connections/Connection.h"
#include "core/paint/Paintable.h"
#include "core/paint/StandardPainter.h"
#include "core/records/MultiblockData.h"
#include "engine/net/CustomTypes.h"
#include "engine/physics/Rigidbody.h"
#include "online/replication/processors/BuildProcessors.h"
#include "tests/online/ReplicationScene.h"

namespace {

using M = OnlinePlayManager;
// Has the right wire type for a float, so contents holding it get past a type check and have to be
// refused by value.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The helpers pack contents in the order the receiver reads them. They go through
// manager->Receive, so decoding and sender checks run just as they do for a real event.
class BuildReplication : public ReplicationScene {
protected:
    // Code 49 from `sender` for the online Root `id`.
    void Repair(int sender, int32_t id, const std::vector<MultiblockData>& items) {
        // Make's result is dereferenced at once, so callers pass records that can be packed.
        // Records for the refusal cases are written out by hand in the tests.
        NetArray list;
        for (const MultiblockData& d : items) list.push_back(*CustomTypes::Make(d));
        // The receiver takes the Root's id from element 0 and the records from element 2. A
        // content that stops after element 1 is refused further down.
        manager->Receive(M::MasterSendListOfMultiblocksDataEvent, sender,
                         NetValue(NetArray{id, NetIntArray{0, 0, 0}, std::move(list)}));
    }
    static Connection* Point(const std::string& guid) { return ConnectionsManager::Instance()->GetConnection(guid); }
    // Gives empty text when the bearing has no connection point, so a comparison with a real GUID
    // fails cleanly instead of reading through null.
    static std::string PointGuid(const Bearing& b) {
        const Connection* c = b.RootObject->GetComponentInChildren<Connection>(true);
        return c ? c->GUID.ToString() : "";
    }
    // A bearing put on `side` of the item's first cell, as a peer's code 28 does.
    void AddBearing(MultiBlock& item, BlockSide side, const std::string& guid) {
        // The elements are item GUID, cell index, side number, position, rotation and the GUID for
        // the bearing's point. The position is the middle of the upper face whatever `side` is,
        // which fits the callers here because they pass Up.
        manager->Receive(M::BearingCreatedEvent, kGuest,
                         NetValue(NetArray{item.GUID.ToString(), int32_t{0}, static_cast<int32_t>(side),
                                           Vector3(0, 0.5f, 0), Quaternion::identity, guid}));
    }
};

// Every refused row carries well-formed parts apart from the one it breaks, so a failure points at
// a single check.
TEST_F(BuildReplication, APeersBlockIsBuiltOnItsRootAndBadContentsBuildNothing) {
    const std::string guid = NewGuid();
    const std::string rootGuid = ground->GUID.ToString();
    // The parameters are NetValue rather than typed, so a row can put a float where the kind
    // belongs or plain text where a GUID belongs.
    const auto content = [&](NetValue root, NetValue kind, NetValue position, NetValue points) {
        return NetValue(NetArray{root, guid, kind, position, Quaternion::identity, false, points, "", "", ""});
    };
    // The position is derived from cell (3, 0, 3), and the last check looks for that same cell in
    // the Root's matrix. Position and cell must therefore convert both ways without drifting.
    const NetValue cell = Root::LocalPositionFromPoint({3, 0, 3});
    const NetValue wood = static_cast<int32_t>(ItemType::WoodBlock);
    const struct {
        const char* why;
        NetValue content;
    } bad[] = {
        {"missing element", NetValue(NetArray{rootGuid, guid, wood, cell, Quaternion::identity, false})},
        {"not an array", NetValue(rootGuid)},
        {"wrong type", content(rootGuid, 2.0f, cell, NetStringArray{})},
        {"bad Root GUID", content("not-a-guid", wood, cell, NetStringArray{})},
        {"bad point GUID", content(rootGuid, wood, cell, NetStringArray{"x"})},
        {"NaN position", content(rootGuid, wood, Vector3(kNaN, 0, 0), NetStringArray{})},
        {"kind out of range", content(rootGuid, int32_t{kItemTypeCount}, cell, NetStringArray{})},
        {"unknown Root", content(NewGuid(), wood, cell, NetStringArray{})},
    };
    // The scene may already hold items, so the count is compared with this start value. It also
    // catches an item built under some other GUID, which the lookup by `guid` would miss.
    const size_t before = MultiblocksManager::Instance()->Count();
    for (const auto& c : bad) {
        SCOPED_TRACE(c.why);
        manager->Receive(M::MultiblockCreatedEvent, kGuest, c.content);
        EXPECT_EQ(Item(guid), nullptr);
        EXPECT_EQ(MultiblocksManager::Instance()->Count(), before);
    }
    // The row with an unknown Root is well formed, so it is turned down at the lookup and leaves
    // this line.
    EXPECT_TRUE(Logged("root not found "));
    // Reuses the GUID of the refused rows. Had one of them reserved it, this event could not build
    // the item.
    manager->Receive(M::MultiblockCreatedEvent, kGuest, content(rootGuid, wood, cell, NetStringArray{}));
    MultiBlock* item = Item(guid);
    ASSERT_NE(item, nullptr) << "a later good event applies";
    EXPECT_EQ(item->Root.get(), ground);
    EXPECT_TRUE(ground->GetMatrix().contains({3, 0, 3}));
}

// Takes the three kinds of event in turn: a decoration is put on the block, the switch is linked
// to the lamp, and the block is deleted last because the decoration checks still need it.
TEST_F(BuildReplication, DecorationsDeletesAndLinksRunTheBuildControllersPath) {
    MultiBlock* block = Build(ItemType::WoodBlock, {4, 0, 4});
    MultiBlock* sw = Build(ItemType::Switch, {5, 0, 4});
    MultiBlock* lamp = Build(ItemType::FlashLights, {6, 0, 4});
    // The pointers are dereferenced from here on, so a failed build has to end the test now.
    ASSERT_TRUE(block && sw && lamp);
    const std::string item = block->GUID.ToString();

    const std::string deco = NewGuid();
    // In order: the rotation is missing, the decoration's GUID does not parse, and the rotation
    // holds a NaN.
    const NetValue decoBad[] = {
        NetValue(NetArray{item, deco, static_cast<int32_t>(ItemType::SquareTile), Vector3(0, 0.5f, 0)}),
        NetValue(NetArray{item, "bad", static_cast<int32_t>(ItemType::SquareTile), Vector3(0, 0.5f, 0),
                          Quaternion::identity}),
        NetValue(NetArray{item, deco, static_cast<int32_t>(ItemType::SquareTile), Vector3(0, 0.5f, 0),
                          Quaternion(kNaN, 0, 0, 1)}),
    };
    for (const NetValue& c : decoBad) manager->Receive(M::DecorationCreatedEvent, kGuest, c);
    EXPECT_EQ(block->GetDecoration(deco), nullptr);
    // Well formed but for an item nobody has, so it gets as far as the item lookup and is reported
    // there.
    manager->Receive(M::DecorationCreatedEvent, kGuest,
                     NetValue(NetArray{NewGuid(), deco, static_cast<int32_t>(ItemType::SquareTile), Vector3(0, 0.5f, 0),
                                       Quaternion::identity}));
    EXPECT_TRUE(Logged("mb not found DECORATION"));
    manager->Receive(M::DecorationCreatedEvent, kGuest,
                     NetValue(NetArray{item, deco, static_cast<int32_t>(ItemType::SquareTile), Vector3(0, 0.5f, 0),
                                       Quaternion::identity}));
    EXPECT_NE(block->GetDecoration(deco), nullptr);

    const std::string out = sw->Connection->GUID.ToString();
    const std::string in = lamp->Connection->GUID.ToString();
    // The first content names no valid second end and the next has no second end at all. Neither
    // may leave a half-made link on the switch.
    manager->Receive(M::ConnectionsConnectedEvent, kGuest, NetValue(NetArray{out, "nope"}));
    manager->Receive(M::ConnectionsConnectedEvent, kGuest, NetValue(NetArray{out}));
    EXPECT_FALSE(sw->Connection->OutgoingContains(*lamp->Connection));
    // Order gives direction: the first GUID is the point the link leaves from and the second is
    // where it arrives.
    manager->Receive(M::ConnectionsConnectedEvent, kGuest, NetValue(NetArray{out, in}));
    EXPECT_TRUE(sw->Connection->OutgoingContains(*lamp->Connection));

    // The three lists after the item's GUID must have equal lengths. The second row has lengths 1,
    // 0, 0; the third has 1, 1, 1 but a GUID that does not parse; the fourth has a number where
    // the item's GUID belongs.
    const NetValue deleteBad[] = {
        NetValue(NetArray{item, NetStringArray{}, NetIntArray{}}),                          // missing element
        NetValue(NetArray{item, NetStringArray{NewGuid()}, NetIntArray{}, NetIntArray{}}),  // lists disagree
        NetValue(NetArray{item, NetStringArray{"bad"}, NetIntArray{7}, NetIntArray{7}}),
        NetValue(NetArray{int32_t{5}, NetStringArray{}, NetIntArray{}, NetIntArray{}}),
    };
    for (const NetValue& c : deleteBad) manager->Receive(M::MultiblockDeleteEvent, kGuest, c);
    // The refused deletes get the same two pumps as the good one below. Without them the item
    // could still be found merely because its removal had not run yet.
    Pump(2);
    EXPECT_NE(Item(item), nullptr);
    // Three empty lists agree in length, so this is a complete delete.
    manager->Receive(M::MultiblockDeleteEvent, kGuest,
                     NetValue(NetArray{item, NetStringArray{}, NetIntArray{}, NetIntArray{}}));
    Pump(2);
    EXPECT_EQ(Item(item), nullptr);
}

// A row is built whole or not at all: one bad entry must keep its good neighbours from being built
// too.
TEST_F(BuildReplication, ARowOnABearingNeedsEqualListsOfFiniteNumbers) {
    MultiBlock* base = Build(ItemType::WoodBlock, {8, 0, 8});
    ASSERT_NE(base, nullptr);
    AddBearing(*base, BlockSide::Up, NewGuid());
    // The row hangs on this bearing, so without it the refusals below would prove nothing.
    ASSERT_NE(base->Blocks[0]->GetBearingBySide(BlockSide::Up), nullptr);
    const std::string rowRoot = NewGuid();
    const std::string a = NewGuid(), b = NewGuid();
    // The rotation list stays at two entries while the caller varies the others. One position with
    // two GUIDs therefore gives lengths 1, 2, 2, which is refused.
    const auto row = [&](NetVector3Array positions, NetStringArray guids) {
        return NetValue(NetArray{rowRoot, base->GUID.ToString(), static_cast<int32_t>(BlockSide::Up), int32_t{0},
                                 static_cast<int32_t>(ItemType::WoodBlock), std::move(positions),
                                 NetQuaternionArray{Quaternion::identity, Quaternion::identity}, std::move(guids),
                                 int32_t{200001}, a});
    };
    const Vector3 p0(0, 1, 0), p1(0, 1.5f, 0);
    manager->Receive(M::MultiblocksCreatedOnBearingEvent, kGuest, row({p0}, {a, b}));
    manager->Receive(M::MultiblocksCreatedOnBearingEvent, kGuest, row({p0, Vector3(kNaN, 0, 0)}, {a, b}));
    // The first GUID is good and the second is not, so finding `a` afterwards would mean that
    // building began before the whole list was checked.
    manager->Receive(M::MultiblocksCreatedOnBearingEvent, kGuest, row({p0, p1}, {a, "b"}));
    EXPECT_EQ(Item(a), nullptr);
    EXPECT_EQ(Item(b), nullptr);
    manager->Receive(M::MultiblocksCreatedOnBearingEvent, kGuest, row({p0, p1}, {a, b}));
    ASSERT_NE(Item(a), nullptr);
    ASSERT_NE(Item(b), nullptr);
    // Both items end up on one new Root, and it carries the GUID from the event so that peers can
    // name it alike.
    EXPECT_EQ(Item(a)->Root.get(), Item(b)->Root.get());
    EXPECT_EQ(Item(a)->Root->GUID.ToString(), rowRoot);
}

// What the master's block data does to the items of one online Root.
TEST_F(BuildReplication, BlockDataBuildsMissingItemsThenAppliesTheirLooks) {
    const std::string guid = NewGuid();
    MultiblockData data;
    data.Guid = guid;
    data.ItemType = ItemType::Engine;
    data.RelativePosition = Root::LocalPositionFromPoint({10, 0, 10});
    data.RelativeRotation = Quaternion::identity;
    data.Colors = {Color::red, Color::red, Color::red, Color::red, Color::red, Color::red};
    // Once applied, Power 7 shows up as a MaxSpeed of 7, which the checks use to tell the two
    // passes apart.
    data.Extra = R"({"Power":7})";
    const std::string deco = NewGuid();
    data.Decorations.push_back({ItemType::SquareTile, deco, Color::green, Vector3(0, 0.5f, 0), Quaternion::identity});
    int restarts = 0;
    // Adds one for each restart of group 0 and nothing for other groups. The hook refers to the
    // local counter, so it must be cleared before the test returns.
    BuildProcessors::RestartGroupCheck = [&](int32_t group) { restarts += group == 0; };

    // The item is missing, so this pass builds it from the template and leaves colours,
    // decorations and Extra alone, yet it already restarts the group's check.
    Repair(kMaster, 0, {data});
    MultiBlock* item = Item(guid);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->Decorations.empty()) << "built from the template only";
    GasEngine* engine = item->GetComponentInChildren<GasEngine>(true);
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(engine->MaxSpeed(), 7.0f);
    EXPECT_EQ(restarts, 1);

    // The same data again. The item now exists, so this time its looks and settings are applied,
    // and the check restarts a second time.
    Repair(kMaster, 0, {data});
    EXPECT_EQ(engine->MaxSpeed(), 7.0f);
    ASSERT_NE(item->GetDecoration(deco), nullptr);
    for (const auto& p : item->Paintables) EXPECT_TRUE(p->Color.ExactlyEquals(Color::red));
    EXPECT_EQ(restarts, 2);

    // A decoration the data lacks goes; one it names in its own colour is left alone.
    item->GetDecoration(deco)->Paintable->Paint(Color::green);
    data.Decorations.clear();
    Repair(kMaster, 0, {data});
    // The decoration is looked up after a frame, since its removal need not be finished when
    // Receive returns.
    Pump(1);
    EXPECT_EQ(item->GetDecoration(deco), nullptr);
    // The hook is static and outlives the test, while the counter it refers to does not.
    BuildProcessors::RestartGroupCheck = nullptr;
}

// The same record is refused for one reason after another and then accepted, so the refusals
// cannot be due to the record itself.
TEST_F(BuildReplication, BlockDataCountsOnlyFromTheMasterAndNotWhileTheRootIsBusy) {
    const std::string guid = NewGuid();
    MultiblockData data;
    data.Guid = guid;
    data.ItemType = ItemType::WoodBlock;
    data.RelativePosition = Root::LocalPositionFromPoint({11, 0, 11});
    Repair(kGuest, 0, {data});
    EXPECT_EQ(Item(guid), nullptr) << "a guest's data";
    // Data that comes while the flag is set is dropped, not kept: the item is still absent after
    // the flag is cleared, until data is sent again.
    ground->IsSeparating = true;
    Repair(kMaster, 0, {data});
    EXPECT_EQ(Item(guid), nullptr) << "busy: the next check asks again";
    ground->IsSeparating = false;
    Repair(kMaster, 12345, {data});
    EXPECT_EQ(Item(guid), nullptr) << "no such online Root";
    manager->Receive(M::MasterSendListOfMultiblocksDataEvent, kMaster, NetValue(NetArray{int32_t{0}, NetIntArray{}}));
    EXPECT_EQ(Item(guid), nullptr) << "no data list";
    // A record that does not read is skipped; the good one beside it applies.
    manager->Receive(
        M::MasterSendListOfMultiblocksDataEvent, kMaster,
        NetValue(NetArray{int32_t{0}, NetIntArray{}, NetArray{NetCustom{'M', {1, 2, 3}}, *CustomTypes::Make(data)}}));
    EXPECT_NE(Item(guid), nullptr);
}

TEST_F(BuildReplication, BlockDataMovesAStrayItemAndChangesNothingElseOfIt) {
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Rigidbody>();
    Root* second = other->AddComponent<Root>();
    second->Rigidbody = other->GetComponent<Rigidbody>();
    // Puts the second Root online under id 200000, the id that the data below names.
    Online(*second, 200000, 200000);
    MultiBlock* item = Build(ItemType::Engine, {12, 0, 12});
    ASSERT_NE(item, nullptr);
    // Starting from the item's own data keeps its GUID and kind, so the receiver recognises the
    // item. Colours and Extra are then changed to reveal any painting.
    MultiblockData data = item->GetData();
    const std::vector<Color> before = data.Colors;
    // With no colours the assign below would change nothing, and the later comparison would pass
    // without testing anything.
    ASSERT_FALSE(before.empty());
    data.Colors.assign(data.Colors.size(), Color::blue);
    data.Extra = R"({"Power":3})";
    const float speed = item->GetComponentInChildren<GasEngine>(true)->MaxSpeed();
    // The item stands on `ground` but the data names the other Root. Moving it uses up this pass,
    // just as building does, and its looks are left for a later one.
    Repair(kMaster, 200000, {data});
    EXPECT_EQ(item->Root.get(), second);
    EXPECT_EQ(item->GetData().Colors, before) << "moved, not painted";
    EXPECT_EQ(item->GetComponentInChildren<GasEngine>(true)->MaxSpeed(), speed);
}

TEST_F(BuildReplication, ColoursOfAnotherLengthPaintAsFarAsBothReach) {
    MultiBlock* item = Build(ItemType::Engine, {13, 0, 13});
    ASSERT_NE(item, nullptr);
    // A second painted part, so one colour is short of them.
    item->Paintables.emplace_back(GameObject::Create("Part", item->transform())->AddComponent<Paintable>());
    // Colours are dealt out across Paintables and StandardPainters together, so the length to
    // compare with is the sum of both.
    const size_t parts = item->Paintables.size() + item->StandardPainters.size();
    ASSERT_GE(parts, 2u);
    MultiblockData data = item->GetData();
    // One colour for two or more parts: index 0 turns blue and index 1 keeps its colour.
    data.Colors = {Color::blue};
    Repair(kMaster, 0, {data});
    EXPECT_TRUE(item->Paintables[0]->Color.ExactlyEquals(Color::blue));
    EXPECT_FALSE(item->Paintables[1]->Color.ExactlyEquals(Color::blue));
    EXPECT_TRUE(Logged("painted as far as both reach"));
    // Three colours too many. With two parts the list holds five, and the last three are ignored.
    data.Colors.assign(parts + 3, Color::green);
    Repair(kMaster, 0, {data});
    for (const auto& p : item->Paintables) EXPECT_TRUE(p->Color.ExactlyEquals(Color::green));
    for (const auto& p : item->StandardPainters) EXPECT_TRUE(p->Color.ExactlyEquals(Color::green));
}

// A bearing already on the data's side under another GUID takes the data's GUID and stays; a bearing
// on a cell or side the item lacks is skipped.
TEST_F(BuildReplication, BlockDataRekeysABearingOnItsSideAndSkipsOnesOffTheItem) {
    MultiBlock* item = Build(ItemType::WoodBlock, {14, 0, 14});
    ASSERT_NE(item, nullptr);
    const std::string oldGuid = NewGuid(), newGuid = NewGuid(), added = NewGuid();
    AddBearing(*item, BlockSide::Up, oldGuid);
    ASSERT_EQ(item->GetBearingsCount(), 1);
    // Kept to show later that the same bearing object is still there and not a new one in its
    // place.
    Bearing* up = item->GetListOfBearings()[0];

    MultiblockData data = item->GetData();
    // Side and cell stay as they are and the GUID alone changes, which makes this a renaming and
    // not a new bearing.
    data.Bearings[0].Guid = newGuid;
    BearingData right = data.Bearings[0];
    right.Side = BlockSide::Right;
    right.Guid = added;
    right.RelativePosition = Vector3(0.5f, 0, 0);
    BearingData offItem = right;
    offItem.BlockIndex = 7;
    offItem.Guid = NewGuid();
    // The entry for cell 7 stands between two good ones, so the bearing on the right shows that
    // skipping goes on to the next entry. The item has one bearing and the data three, so the
    // counts differ and the lists are compared.
    data.Bearings = {data.Bearings[0], offItem, right};
    Repair(kMaster, 0, {data});
    Pump(1);

    // Two is the renamed bearing plus the one added on the right; the entry for cell 7 adds none.
    ASSERT_EQ(item->GetBearingsCount(), 2);
    EXPECT_EQ(item->Blocks[0]->GetBearingBySide(BlockSide::Up)->GetComponentInChildren<Bearing>(true), up)
        << "the side keeps its bearing";
    // The point has moved to the new GUID in the registry as well, so the old GUID no longer finds
    // anything.
    EXPECT_EQ(PointGuid(*up), newGuid);
    EXPECT_EQ(Point(oldGuid), nullptr);
    EXPECT_NE(Point(newGuid), nullptr);
    EXPECT_NE(item->Blocks[0]->GetBearingBySide(BlockSide::Right), nullptr);
    EXPECT_NE(Point(added), nullptr);
    EXPECT_TRUE(Logged("bearing skipped: cell 7"));

    // Equal counts leave the bearings as they are, whatever the data says of them.
    data.Bearings = {data.Bearings[0], right};
    // Item and data both have two bearings, so the sides are not compared: Right stays and Left is
    // not made.
    data.Bearings[1].Side = BlockSide::Left;
    Repair(kMaster, 0, {data});
    Pump(1);
    EXPECT_NE(item->Blocks[0]->GetBearingBySide(BlockSide::Right), nullptr);
    EXPECT_EQ(item->Blocks[0]->GetBearingBySide(BlockSide::Left), nullptr);

    // A bearing the data lacks is removed.
    data.Bearings = {data.Bearings[0]};
    // One in the data against two on the item, so the lists are compared again and the bearing on
    // the right goes.
    Repair(kMaster, 0, {data});
    Pump(1);
    EXPECT_EQ(item->GetBearingsCount(), 1);
    EXPECT_EQ(item->Blocks[0]->GetBearingBySide(BlockSide::Right), nullptr);
}

}  // namespace
