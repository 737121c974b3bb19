/*
 * Checks the registry that finds connection points by GUID text, the hash made from its contents,
 * and the records that carry links between peers and into saves. Points are registered and
 * unregistered by events, and the hash text and GetData are read from the points held at that
 * moment, so links made through the rules show up in both. The record tests turn links into bytes
 * or save entries and read them back, with Python's msgpack as a second reader of the same bytes.
 */
#include "../PythonCheck.h"
#include "../SignalScene.h"

#include "blocks/connections/ConnectionRecords.h"
#include "core/events/ConnectionIdEventArgs.h"
#include "core/MsgPackForms.h"
#include "core/util/TextHash.h"

namespace {

using Registry = SignalScene;

// The result of Parse is dereferenced unchecked, so the text must be a well-formed GUID. The
// callers here pass only literals.
Guid G(const char* text) { return *Guid::Parse(text); }

TEST_F(Registry, EmptyRegistryHashesTheEmptyText) {
    EXPECT_EQ(registry().GetHashText(), "");
    EXPECT_EQ(registry().GetHash(), 371857150);
    // Read after GetHash, and expected to hold the value that call has just returned.
    EXPECT_EQ(registry().lastHash(), 371857150);
    EXPECT_TRUE(registry().GetData().Data.empty());
}

TEST_F(Registry, HashTextListsPointsInOrdinalOrderWithTheirOutgoingLinks) {
    std::vector<Received> log;
    auto [sw, a] = MakeSwitch();
    Connection* b = MakeRecorder(ItemType::Pixel, log);
    Connection* c = MakeRecorder(ItemType::Beacon, log);
    // Fixed GUIDs, registered out of order: the text must not depend on registration order.
    for (Connection* p : {a, b, c}) {
        // This has to happen before the GUIDs change, because entries are found by the old text.
        // Entries left under it would turn up as extra points in the hash text.
        ConnectionIdEventArgs old;  // first registered under their random GUIDs
        old.ConnectionGuid = p->GUID.ToString();
        EventBus::DispatchEvent("UnregisterConnection", old);
    }
    a->GUID = G("bbbbbbbb-0000-4000-8000-000000000000");
    b->GUID = G("aaaaaaaa-0000-4000-8000-000000000000");
    c->GUID = G("cccccccc-0000-4000-8000-000000000000");
    for (Connection* p : {c, a, b}) {
        ConnectionEventArgs args;
        args.Connection = p;
        EventBus::DispatchEvent("RegisterConnection", args);
    }
    // a is linked to c before b, so the targets come out in an order that is not sorted.
    rules().Connect(*a, *c);
    rules().Connect(*a, *b);
    // Points are sorted by GUID text, but the targets of a point keep the order in which they were
    // linked. Each target is followed by a comma, even the last, and each point ends with "; ", so
    // a point without links reads as "guid:; ".
    const std::string want =
        "aaaaaaaa-0000-4000-8000-000000000000:; "
        "bbbbbbbb-0000-4000-8000-000000000000:cccccccc-0000-4000-8000-000000000000,"
        "aaaaaaaa-0000-4000-8000-000000000000,; "
        "cccccccc-0000-4000-8000-000000000000:; ";
    const std::string text = registry().GetHashText();
    EXPECT_EQ(text, want);
    EXPECT_EQ(registry().GetHash(), TextHash::Of(text));

    const ConnectionsData data = registry().GetData();
    const auto& targets = data.Data.at("bbbbbbbb-0000-4000-8000-000000000000");
    EXPECT_EQ(targets, (std::vector<std::string>{"cccccccc-0000-4000-8000-000000000000",
                                                 "aaaaaaaa-0000-4000-8000-000000000000"}));
    // A point with no outgoing links still has its key, with an empty list. at() would throw if
    // the key were absent.
    EXPECT_TRUE(data.Data.at("cccccccc-0000-4000-8000-000000000000").empty());
}

TEST_F(Registry, RegisteringTwiceKeepsOneEntryAndTheLaterPoint) {
    Connection* first = MakePoint(ItemType::Switch, true, false);
    Connection* second = MakePoint(ItemType::Switch, true, false);
    // Two live points now share one GUID, so registering the second must replace the entry and not
    // add one.
    second->GUID = first->GUID;
    const size_t before = registry().size();
    ConnectionEventArgs args;
    args.Connection = second;
    EventBus::DispatchEvent("RegisterConnection", args);
    EXPECT_EQ(registry().size(), before);
    EXPECT_EQ(registry().GetConnection(first->GUID.ToString()), second);

    ConnectionIdEventArgs gone;
    gone.ConnectionGuid = Guid::NewGuid().ToString();
    EventBus::DispatchEvent("UnregisterConnection", gone);  // unknown text: nothing changes
    EXPECT_EQ(registry().size(), before);
    // The text is copied first, because the GUID is destroyed along with its point.
    const std::string text = first->GUID.ToString();
    DestroyImmediate(first->gameObject());
    // Both points carry the looked-up GUID, so both have to go before the lookup can be expected
    // to find nothing.
    DestroyImmediate(second->gameObject());
    EXPECT_EQ(registry().GetConnection(text), nullptr) << "a destroyed point unregisters itself";
}

TEST_F(Registry, ConnectionsDataTravelsAsOurMapAndPythonReadsIt) {
    ConnectionsData d;
    d.Data["b-guid"] = {"t1", "t2"};
    d.Data["a-guid"] = {};
    const std::vector<uint8_t> bytes = ConnectionsData::Serialize(d);
    const auto back = ConnectionsData::Deserialize(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Data, d.Data);
    // The last assert packs the map again and wants identical bytes, so the order of the keys and
    // the encoding of each value must match what Python's packer would write, not merely decode to
    // equal data.
    EXPECT_EQ(RunPythonOnBytes(bytes, R"(
m = msgpack.unpackb(data, raw=False)
assert list(m.keys()) == ['_type', 'Data'], m.keys()
assert m['_type'] == 'ConnectionsData, BrickmorSandbox', m['_type']
assert m['Data'] == {'a-guid': [], 'b-guid': ['t1', 't2']}, m['Data']
assert msgpack.packb(m, use_single_float=True) == data
)"), 0);

    struct Bad {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    // Packs a map by hand, because Serialize can't produce the malformed records needed below.
    auto pack = [](auto fill) {
        msgpack::sbuffer b;
        msgpack::packer<msgpack::sbuffer> p(b);
        fill(p);
        return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(b.data()),
                                    reinterpret_cast<const uint8_t*>(b.data()) + b.size());
    };
    const Bad bad[] = {
        {pack([](auto& p) { p.pack_map(1); p.pack(std::string("_type")); p.pack(std::string("JointData")); }),
         "another record's type text"},
        {pack([](auto& p) { p.pack_map(1); p.pack(std::string("Data")); p.pack_map(0); }), "no type text"},
        {pack([](auto& p) {
             // The type text is accepted here, so the refusal comes from the 7 that stands where a
             // list of targets belongs.
             p.pack_map(2); p.pack(std::string("_type")); p.pack(std::string("ConnectionsData"));
             p.pack(std::string("Data")); p.pack_map(1); p.pack(std::string("g")); p.pack(7);
         }), "targets not a list"},
        {{0xc1}, "not MessagePack"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.why);
        std::string error;
        EXPECT_FALSE(ConnectionsData::Deserialize(b.bytes, &error).has_value());
        // A refusal must also give a reason, whichever check turned the bytes away.
        EXPECT_FALSE(error.empty());
    }
    // Unknown keys are ignored.
    const auto extra = pack([](auto& p) {
        // The type text here is the bare name, without the suffix that Serialize writes. Both
        // forms are accepted on reading.
        p.pack_map(3); p.pack(std::string("_type")); p.pack(std::string("ConnectionsData"));
        p.pack(std::string("Later")); p.pack(1);
        p.pack(std::string("Data")); p.pack_map(0);
    });
    EXPECT_TRUE(ConnectionsData::Deserialize(extra).has_value());
}

TEST_F(Registry, SaveRecordHoldsEachLinkOnceAtItsSource) {
    std::vector<Received> log;
    auto [sw, a] = MakeSwitch();
    Connection* b = MakeRecorder(ItemType::Pixel, log);
    rules().Connect(*a, *b);
    const ConnectionSave source = ConnectionRecords::ToSave(*a);
    const ConnectionSave target = ConnectionRecords::ToSave(*b);
    EXPECT_EQ(source.ItemType, ItemType::Switch);
    EXPECT_EQ(source.GUID, a->GUID.ToString());
    EXPECT_EQ(source.OutgoingConnections, std::vector<std::string>{b->GUID.ToString()});
    EXPECT_EQ(source.ConnectionsCount, 1);
    // The target's count is 1 although its list is empty, since the count includes incoming links.
    // Only the source names the other end, so a link is not stored twice.
    EXPECT_TRUE(target.OutgoingConnections.empty());
    EXPECT_EQ(target.ConnectionsCount, 1);
}

}  // namespace
