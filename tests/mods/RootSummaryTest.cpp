// The Roots' summaries of the master's check: the record peers exchange, and the client's side of
// the comparison (what it asks about, what it marks and then removes).
#include "core/EventBus.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/RootEventArgs.h"
#include "engine/scene/Time.h"
#include "mods/RootsManager.h"
#include "mods/RootSummary.h"
#include "tests/blocks/PythonCheck.h"
#include "tests/core/model/ModelFixture.h"

namespace {

TEST(RootSummaryRecord, TravelsAsOurMapAndPythonReadsIt) {
    // Id and Hash are too large for msgpack's short integer forms, so both need a 32-bit value.
    // The byte offset used further down depends on that for Hash.
    const RootSummary s{300001, "0a0b0c0d-0000-4000-8000-0000000000aa", -1724503505};
    const std::vector<uint8_t> bytes = RootSummary::Serialize(s);
    EXPECT_EQ(RootSummary::Deserialize(bytes), s);
    EXPECT_EQ(RunPythonOnBytes(bytes, R"(
m = msgpack.unpackb(data, raw=False)
assert list(m.keys()) == ['_type', 'Id', 'Guid', 'Hash'], m.keys()
assert m['_type'] == 'RootSummary, BrickmorSandbox', m['_type']
assert (m['Id'], m['Guid'], m['Hash']) == (300001, '0a0b0c0d-0000-4000-8000-0000000000aa', -1724503505), m
)"), 0);
    std::string why;
    // 0x81 opens a map of one entry and 0xa2 a two-letter key; the bytes end where its value
    // should start.
    EXPECT_FALSE(RootSummary::Deserialize(std::vector<uint8_t>{0x81, 0xa2, 'I', 'd'}, &why));
    std::vector<uint8_t> wrongType = bytes;
    // Hash is the last entry and takes one header byte plus four value bytes, so its header sits
    // five from the end.
    wrongType[wrongType.size() - 5] = 0xa0;  // the hash's int32 header becomes a text header
    EXPECT_FALSE(RootSummary::Deserialize(wrongType));
}

class Summaries : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        registry = GameObject::Create("Roots")->AddComponent<RootsManager>();
    }
    // The Root and its online record are linked both ways before the event goes out, so whoever
    // handles RegisterRoot sees the complete pair. SetUp has created the registry by then, as it
    // must exist to take the Root in.
    Root* Online(int32_t id) {
        Root* root = MakeRoot(true, ("Root" + std::to_string(id)).c_str());
        OnlinePlayRoot* online = root->gameObject()->AddComponent<OnlinePlayRoot>();
        online->Id = id;
        online->Root = root;
        root->OnlinePlayRoot = online;
        RootEventArgs reg;
        reg.Root = root;
        EventBus::DispatchEvent("RegisterRoot", reg);
        return root;
    }
    // Reads the hash at the moment of the call; a summary taken earlier does not follow later
    // changes to the Root.
    RootSummary Of(Root* root) { return {root->OnlinePlayRoot->Id, root->GUID.ToString(), root->GetHash()}; }
    RootsManager* registry = nullptr;
};

TEST_F(Summaries, TheClientAsksForMissingAndIdleChangedRootsAndRemovesExtraOnesAtTheSecondCheck) {
    Root* same = Online(1);
    Root* changedLongAgo = Online(2);
    Root* changedJustNow = Online(3);
    Root* busy = Online(4);
    Root* extra = Online(5);
    MakeRoot(true, "Offline");  // no online record: never summarised
    RootEventArgs reg;
    reg.Root = GameObject::Find("Offline")->GetComponent<Root>();
    EventBus::DispatchEvent("RegisterRoot", reg);
    EXPECT_EQ(registry->GetRootsSummaries().size(), 5u);
    // Seven seconds of game time, so that the modification times set next, up to six seconds back,
    // are still above zero.
    for (int i = 0; i < 70; ++i) Engine::Step(0.1f);
    changedJustNow->ModificationTime = Time::time() - 4;
    changedLongAgo->ModificationTime = Time::time() - 6;
    busy->SetIsDeletingMultiblock(true);
    const RootSummary missing{9, "0a0b0c0d-0000-4000-8000-0000000000aa", 1};
    // A hash one off stands for a Root that differs at the master. Roots 2, 3 and 4 all get one,
    // so what separates them is the time since their last change and the busy flag.
    RootSummary other = Of(changedLongAgo);
    other.Hash += 1;
    RootSummary recent = Of(changedJustNow);
    recent.Hash += 1;
    RootSummary busyOne = Of(busy);
    busyOne.Hash += 1;
    const std::vector<RootSummary> master{Of(same), other, recent, busyOne, missing};

    // Root 2 changed 6 s ago and is asked for, 3 changed 4 s ago and has to wait, 4 is busy, and 9
    // does not exist here. Root 5 is absent from the master's list, which shows in its mark and
    // not in the returned ids.
    EXPECT_EQ(registry->FindWrongRootsAndDeleteExtraRoots(master), (std::vector<int32_t>{2, 9}));
    EXPECT_EQ(changedLongAgo->OnlinePlayRoot->ReceivedHash, other.Hash) << "the master's hash is kept";
    EXPECT_EQ(busy->OnlinePlayRoot->ReceivedHash, busyOne.Hash);
    EXPECT_TRUE(extra->OnlinePlayRoot->ToDelete) << "marked only";
    // The step lets a pending destruction take effect, so the search after it can tell a mark from
    // a removal.
    Engine::Step(0.1f);
    ASSERT_NE(GameObject::Find("Root5"), nullptr);

    // Past the five-second limit now, so 3 joins the answer; this second check also finds 5 still
    // marked, and that removes it.
    changedJustNow->ModificationTime = Time::time() - 6;
    EXPECT_EQ(registry->FindWrongRootsAndDeleteExtraRoots(master), (std::vector<int32_t>{2, 3, 9}));
    Engine::Step(0.1f);
    EXPECT_EQ(GameObject::Find("Root5"), nullptr) << "still missing at the master";
}

TEST_F(Summaries, AnEmptyCheckAsksNothingAndMarksEveryIdleRoot) {
    Root* idle = Online(1);
    Root* busy = Online(2);
    busy->SetIsDeletingMultiblock(true);
    EXPECT_TRUE(registry->FindWrongRootsAndDeleteExtraRoots({}).empty());
    EXPECT_TRUE(idle->OnlinePlayRoot->ToDelete);
    EXPECT_FALSE(busy->OnlinePlayRoot->ToDelete);
    // Being listed clears the mark, so removal takes two checks in a row without the Root.
    registry->FindWrongRootsAndDeleteExtraRoots({Of(idle)});
    EXPECT_FALSE(idle->OnlinePlayRoot->ToDelete) << "listed again: the count starts over";
}

}  // namespace
