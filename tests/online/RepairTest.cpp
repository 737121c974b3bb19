// The hash repair between a scripted peer and the game: the master's answers, the client's
// comparisons, root data (a missing Root, a busy one, a wrong joint) and the fresh hash.
#include <cmath>

#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "core/Block.h"
#include "core/bearings/JointData.h"
#include "core/records/MultiblockData.h"
#include "mods/RootSummary.h"
#include "core/util/InvariantNumberFormat.h"
#include "core/util/TextHash.h"
#include "engine/net/CustomTypes.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/Time.h"
#include "mods/RootsManager.h"
#include "online/replication/OnlinePlayMotionSync.h"
#include "online/replication/processors/RepairProcessors.h"
#include "tests/online/ReplicationHub.h"

namespace {

using Address = std::array<int32_t, 3>;

// A bearing joint as the master sends it: `attached` hangs on the top of the carrier's first block.
JointData BearingJoint(const Root& carrierRoot, const MultiBlock& carrier, const MultiBlock& attached) {
    JointData joint;
    // Type 0 is the bearing case. The suspension test uses 1, and -1 stands for neither.
    joint.Type = 0;
    joint.ConnectedRigidbodyRootGuid = carrierRoot.GUID.ToString();
    joint.MultiblockGuid = carrier.GUID.ToString();
    // Index and side together name the slot on the carrier that the restored joint is entered in:
    // its first block, upper side.
    joint.BlockIndex = 0;
    joint.Side = BlockSide::Up;
    joint.MultiblockAttachedToBearingGuid = attached.GUID.ToString();
    return joint;
}

// Turns chunk addresses into the nested integer arrays used in the messages, keeping their order,
// so that a sent or received list can be compared directly.
NetIntArrays Wire(const std::vector<Address>& addresses) {
    NetIntArrays out;
    for (const Address& a : addresses) out.push_back({a[0], a[1], a[2]});
    return out;
}

// Here the game is the master and m is the scripted client, actor 2. The state moves to
// GameStarted before each test, as the repair exchange belongs to a running game.
class RepairAsMaster : public ReplicationHub {
protected:
    void SetUp() override {
        StartAsMaster();
        manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None());
    }
};

// The mirror case: m plays the master, actor 1, and the game is the client that compares hashes
// and asks for what differs.
class RepairAsClient : public ReplicationHub {
protected:
    void SetUp() override {
        StartAsClient();
        manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None());
    }
    // Root data as the master sends it (code 64).
    static NetArray RootData(bool withJoint, NetValue joint, int32_t id, const std::string& guid, int32_t owner,
                             int32_t jointHash, Vector3 position = {}) {
        // Thirteen items, read by position. Item 0 says whether the joint in item 1 counts: false
        // leaves the joint alone, while true with an empty item 1 means that the master's Root has
        // none. Items 2 to 4 are the saved anchor, relative position and relative rotation, 5 is
        // the Root's hash, 7 the owner, 9 the GUID, 10 the joint hash, and 11 and 12 the world
        // pose. The id fills both 6 and 8.
        return NetArray{NetValue(withJoint), std::move(joint), NetValue(Vector3(0, 0.5f, 0)), NetValue(Vector3(1, 0, 0)),
                        NetValue(Quaternion::identity), NetValue(int32_t{777}), NetValue(id), NetValue(owner),
                        NetValue(id), NetValue(guid), NetValue(jointHash), NetValue(position),
                        NetValue(Quaternion::identity)};
    }
};

// Walks through the master's answers in the order a client would ask: check result, root data with
// its joint, single items, and finally a new hash.
TEST_F(RepairAsMaster, AWrongRootGetsItsRootDataThenItsChunkHashes) {
    Root* root = OnlineRoot(5, 5, 1);
    MultiBlock* a = Item(root, {0, 0, 0});
    // At x = 12 this item falls into the second chunk, so the chunk list compared below has more
    // than one entry.
    Item(root, {12, 0, 0});
    Send(m, OnlinePlayManager::ClientSendCheckResultEvent, NetValue(NetArray{NetIntArray{5, 77}}));
    // The order counts as well: the root data comes before the chunk hashes, so a client lacking
    // the Root can build it before it has to compare chunks.
    ASSERT_EQ(m.listener.events.size(), 2u) << "nothing for the unknown id 77";
    const NetEvent& data = m.listener.events[0];
    const NetEvent& chunks = m.listener.events[1];
    ASSERT_EQ(data.Code, OnlinePlayManager::MasterSendRootDataEvent);
    ASSERT_EQ(chunks.Code, OnlinePlayManager::MasterSendListOfChunkHashesEvent);
    const NetArray& d = Items(data);
    ASSERT_EQ(d.size(), 13u);
    // A failed check is answered without the joint. The client compares the joint hash in item 10
    // and asks separately if that differs.
    EXPECT_EQ(d[0], NetValue(false));
    EXPECT_TRUE(d[1].Is<std::monostate>());
    EXPECT_EQ(d[5], NetValue(root->GetHash()));
    EXPECT_EQ(d[7], NetValue(int32_t{1}));
    EXPECT_EQ(d[8], NetValue(int32_t{5}));
    EXPECT_EQ(d[9], NetValue(root->GUID.ToString()));
    const NetArray& c = Items(chunks);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[1], NetValue(true));
    // The expected lists come from the Root itself, so the test holds whatever the hash values
    // are. Address i belongs to hash i.
    const Root::ChunkHashes mine = root->GetChunksHashes();
    EXPECT_EQ(c[2], NetValue(Wire(mine.Addresses)));
    EXPECT_EQ(c[3], NetValue(NetIntArray(mine.Hashes)));

    m.listener.events.clear();
    // A Root in the middle of deleting an item has a hash that is about to change, so the master
    // sends nothing for it. The flag is cleared afterwards because the later requests use the same
    // Root.
    root->SetIsDeletingMultiblock(true);
    Send(m, OnlinePlayManager::ClientSendCheckResultEvent, NetValue(NetArray{NetIntArray{5}}));
    EXPECT_TRUE(m.listener.events.empty()) << "a busy Root is skipped";
    root->SetIsDeletingMultiblock(false);

    // The true in the request asks for the joint too, and it comes back as the first item of the
    // answer.
    Send(m, OnlinePlayManager::ClientRequestRootDataEvent, NetValue(NetArray{NetValue(int32_t{5}), NetValue(true)}));
    ASSERT_EQ(Got(m, OnlinePlayManager::MasterSendRootDataEvent).size(), 1u);
    EXPECT_EQ(Items(Got(m, OnlinePlayManager::MasterSendRootDataEvent)[0])[0], NetValue(true));

    // Two requests: one in the right chunk with a known and an unknown GUID, the other naming the
    // known item under chunk 9, 9, 9, which does not exist.
    Send(m, OnlinePlayManager::ClientSendListOfWrongMultiblocksEvent,
         NetValue(NetArray{NetValue(int32_t{5}), NetValue(NetStringArray{a->GUID.ToString(), "not-here"}),
                           NetValue(NetIntArray{0, 0, 0})}));
    Send(m, OnlinePlayManager::ClientSendListOfWrongMultiblocksEvent,
         NetValue(NetArray{NetValue(int32_t{5}), NetValue(NetStringArray{a->GUID.ToString()}),
                           NetValue(NetIntArray{9, 9, 9})}));
    const std::vector<NetEvent> sent = Got(m, OnlinePlayManager::MasterSendListOfMultiblocksDataEvent);
    ASSERT_EQ(sent.size(), 2u) << "answered also when nothing is found";
    const NetArray* records = Items(sent[0])[2].Get<NetArray>();
    ASSERT_NE(records, nullptr);
    // The unknown GUID is left out without spoiling the answer for the known one.
    ASSERT_EQ(records->size(), 1u);
    const std::optional<MultiblockData> record = CustomTypes::Read<MultiblockData>((*records)[0]);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Guid, a->GUID.ToString());
    // The asking actor is noted on the item it was sent. It appears once, because the request for
    // chunk 9, 9, 9 did not find the item.
    EXPECT_EQ(a->ActorsWhichRequestedData, std::vector<int32_t>{2});
    // The second answer carries an empty list, not a missing value.
    EXPECT_EQ(Items(sent[1])[2], NetValue(NetArray{}));

    Send(m, OnlinePlayManager::RequestNewHashEvent, NetValue(NetArray{NetValue(int32_t{5})}));
    ASSERT_EQ(Got(m, OnlinePlayManager::RespondWithNewHashEvent).size(), 1u);
    EXPECT_EQ(Items(Got(m, OnlinePlayManager::RespondWithNewHashEvent)[0])[1], NetValue(root->GetHash()));
}

// The limit is tested between chunks, not inside one. After the first chunk 6000 items are listed,
// which is below the limit, so the second is sent whole; at 12000 the master stops.
TEST_F(RepairAsMaster, ChunksAreAnsweredWhileFewerThanAbout9001ItemsAreListed) {
    Root* root = OnlineRoot(5, 5, 1);
    std::vector<Address> addresses;
    for (int x = 0; x < 3; ++x) {
        MultiBlock* first = Item(root, {x * 10, 0, 0});
        // Item places one real block per chunk, and the chunk's list is then filled directly with
        // bare MultiBlocks. That reaches the size needed without placing 18000 blocks.
        RootChunkMesh* chunk = root->MeshCombiner->GetChunkOf(*first);
        auto& list = chunk->ItemsByType[first->ItemType];
        // Counting starts at 1 because the real item is already listed, which makes exactly 6000.
        for (int i = 1; i < 6000; ++i) list.emplace_back(GameObject::Create("Listed")->AddComponent<MultiBlock>());
        addresses.push_back({x, 0, 0});
    }
    // Placed second so that it is met before the limit is reached: an unknown address must neither
    // get an answer nor end the loop.
    addresses.insert(addresses.begin() + 1, Address{40, 40, 40});  // gone since the client looked
    Send(m, OnlinePlayManager::ClientSendListOfWrongChunkHashesEvent,
         NetValue(NetArray{NetValue(int32_t{5}), NetValue(Wire(addresses))}));
    const std::vector<NetEvent> answers = Got(m, OnlinePlayManager::MasterSendListOfMultiblocksHashesEvent);
    ASSERT_EQ(answers.size(), 2u) << "6000, then 12000 listed; the third chunk waits";
    for (size_t i = 0; i < answers.size(); ++i) {
        const NetArray& a = Items(answers[i]);
        ASSERT_EQ(a.size(), 4u);
        // GUIDs and hashes are parallel lists, so both must have the full length of the chunk.
        EXPECT_EQ(a[1].Get<NetStringArray>()->size(), 6000u);
        EXPECT_EQ(a[2].Get<NetIntArray>()->size(), 6000u);
        // The answers carry addresses 0 and 1 in turn, which shows that the unknown chunk between
        // them was passed over.
        EXPECT_EQ(a[3], NetValue(NetIntArray{static_cast<int32_t>(i), 0, 0}));
    }
}

TEST_F(RepairAsMaster, TheCheckEveryTwentySecondsCarriesTheRootsSummaries) {
    Root* root = OnlineRoot(5, 5, 1);
    Item(root, {0, 0, 0});
    // Just past one interval of 20 s, so exactly one check has gone out.
    Wait(20.1f);
    const std::vector<NetEvent> checks = Got(m, OnlinePlayManager::MasterCheckSyncEvent);
    ASSERT_EQ(checks.size(), 1u);
    const NetArray* summaries = Items(checks[0])[0].Get<NetArray>();
    ASSERT_NE(summaries, nullptr);
    std::vector<RootSummary> read;
    for (const NetValue& v : *summaries)
        if (std::optional<RootSummary> s = CustomTypes::Read<RootSummary>(v)) read.push_back(*s);
    // Equal sizes mean that every entry could be read back; the loop above leaves out those that
    // could not.
    ASSERT_EQ(read.size(), summaries->size());
    // The summary must match in id, GUID and hash. A search is used, so the position of the Root
    // in the list does not matter.
    EXPECT_NE(std::find(read.begin(), read.end(), RootSummary{5, root->GUID.ToString(), root->GetHash()}), read.end());
}

TEST_F(RepairAsClient, AClientWhoseRootsDifferFromTheCheckAsksForThem) {
    Root* same = OnlineRoot(5, 5, 1);
    Root* differs = OnlineRoot(6, 6, 1);
    Item(differs, {0, 0, 0});
    // Puts the last change far into the past. A Root changed within the last 5 s is not asked for,
    // and adding the item has just changed this one.
    differs->ModificationTime = -100;
    auto summary = [](const RootSummary& s) { return NetValue(*CustomTypes::Make(s)); };
    // Three cases: an equal hash, a hash off by one, and id 7, which has no Root here. Only the
    // last two should be requested.
    const NetArray summaries{summary({5, same->GUID.ToString(), same->GetHash()}),
                             summary({6, differs->GUID.ToString(), differs->GetHash() + 1}),
                             summary({7, "0a0b0c0d-0000-4000-8000-0000000000aa", 3})};
    // The last item is the client's own group hash, so the groups agree and the outcome depends on
    // the Root summaries alone.
    Send(m, OnlinePlayManager::MasterCheckSyncEvent,
         NetValue(NetArray{NetValue(summaries), NetValue(0), NetValue(0), NetValue(groups->GetHash())}));
    const std::vector<NetEvent> asked = Got(m, OnlinePlayManager::ClientSendCheckResultEvent);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Items(asked[0])[0], NetValue(NetIntArray{6, 7}));
    // The group of the differing Root is marked at once, before any repair data has come.
    EXPECT_TRUE(groups->GetGroup(6)->NotSynced);

    m.listener.events.clear();
    NetArray bad = summaries;
    // One unreadable entry among good ones discards the whole check. Going on with the rest would
    // make Root 6 look like one the master does not have, and extra Roots are deleted.
    bad[1] = NetValue("not a summary");
    Send(m, OnlinePlayManager::MasterCheckSyncEvent,
         NetValue(NetArray{NetValue(bad), NetValue(0), NetValue(0), NetValue(groups->GetHash())}));
    EXPECT_TRUE(Got(m, OnlinePlayManager::ClientSendCheckResultEvent).empty()) << "an unreadable check asks nothing";
    // Being left out of a damaged list must not mark a Root for deletion either.
    EXPECT_FALSE(same->OnlinePlayRoot->ToDelete);
}

// A Root whose hash differs is asked for only once its last change is more than 5 s old: exactly 5 s
// is still recent.
TEST_F(RepairAsClient, ARootChangedExactlyFiveSecondsAgoIsNotAskedFor) {
    Root* differs = OnlineRoot(6, 6, 1);
    Item(differs, {0, 0, 0});
    Wait(10);
    // The hash is one off, so the Root differs in each case and only its age decides.
    const std::vector<RootSummary> master{{6, differs->GUID.ToString(), differs->GetHash() + 1}};
    const struct {
        float age;
        bool asked;
    } cases[] = {{0.0f, false}, {4.5f, false}, {5.0f, false}, {5.25f, true}, {30.0f, true}};
    for (const auto& c : cases) {
        // The time is read once and does not advance before the comparison, because nothing pumps
        // in between.
        const float now = Time::time();
        differs->ModificationTime = now - c.age;
        // Guards the boundary case: if the float subtraction rounded 5.0 to slightly more, the row
        // would test the wrong side of the limit.
        ASSERT_EQ(now - differs->ModificationTime, c.age) << "the age is exact";
        // Called directly and not through a check message, so that no frame passes and the age
        // stays as set.
        const std::vector<int32_t> wrong = RootsManager::Instance()->FindWrongRootsAndDeleteExtraRoots(master);
        EXPECT_EQ(wrong == std::vector<int32_t>{6}, c.asked) << c.age << " s";
    }
}

TEST_F(RepairAsClient, FortyWrongChunksAreAskedForTwentyFiveAtATime) {
    // The Root is empty here, so none of the 40 listed chunks exists and each counts as wrong.
    OnlineRoot(5, 5, 1);
    std::vector<Address> addresses;
    NetIntArray hashes;
    for (int i = 0; i < 40; ++i) {
        addresses.push_back({i, 0, 0});
        hashes.push_back(1000 + i);
    }
    Send(m, OnlinePlayManager::MasterSendListOfChunkHashesEvent,
         NetValue(NetArray{NetValue(int32_t{5}), NetValue(true), NetValue(Wire(addresses)), NetValue(hashes)}));
    // One request with the first 25 addresses in the master's order. The other 15 are not sent in
    // a second message.
    const std::vector<NetEvent> asked = Got(m, OnlinePlayManager::ClientSendListOfWrongChunkHashesEvent);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Items(asked[0])[1],
              NetValue(Wire(std::vector<Address>(addresses.begin(), addresses.begin() + 25))));
}

// Narrows a difference down in two levels, chunks first and then the items of one chunk. At both
// levels, something the master lacks is deleted only when a second comparison still finds it
// extra.
TEST_F(RepairAsClient, ExtraMissingAndChangedBlocksAreFoundChunkByChunkThenItemByItem) {
    Root* root = OnlineRoot(5, 5, 1);
    // The first three items share chunk 0; the one at x = 30 is alone in chunk 3, which the
    // master's list will not contain.
    MultiBlock* same = Item(root, {0, 0, 0});
    MultiBlock* changed = Item(root, {1, 0, 0});
    MultiBlock* extra = Item(root, {2, 0, 0});
    MultiBlock* extraChunkItem = Item(root, {30, 0, 0});
    // The GUID texts are copied now because two of these items are deleted during the test and
    // their pointers must not be used after that.
    const std::string extraGuid = extra->GUID.ToString(), extraChunkGuid = extraChunkItem->GUID.ToString();
    const std::string missing = "0a0b0c0d-0000-4000-8000-000000000001";
    const std::string sameGuid = same->GUID.ToString(), changedGuid = changed->GUID.ToString();

    // The chunk level: chunk 0 differs, chunk 1 is missing here, chunk 3 is missing at the master.
    auto chunkHashes = [&] {
        // The hashes 123 and 456 are made up: chunk 0 differs from the real one, and chunk 1 has
        // no counterpart here.
        Send(m, OnlinePlayManager::MasterSendListOfChunkHashesEvent,
             NetValue(NetArray{NetValue(int32_t{5}), NetValue(true), NetValue(Wire({{0, 0, 0}, {1, 0, 0}})),
                               NetValue(NetIntArray{123, 456})}));
    };
    // The first pass asks for both listed chunks and leaves chunk 3 standing. An item placed a
    // moment ago may simply not have reached the master's list yet.
    chunkHashes();
    std::vector<NetEvent> asked = Got(m, OnlinePlayManager::ClientSendListOfWrongChunkHashesEvent);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Items(asked[0])[1], NetValue(Wire({{0, 0, 0}, {1, 0, 0}})));
    EXPECT_TRUE(deleted.empty()) << "the master's missing chunk survives the first comparison";
    chunkHashes();
    EXPECT_EQ(deleted, std::vector<std::string>{extraChunkGuid}) << "and loses its items at the second";

    // The item level in chunk 0.
    auto itemHashes = [&] {
        // Lists one equal item, one with a hash off by one and one unknown here. The extra item is
        // absent from the list, and that absence is how it gets noticed.
        Send(m, OnlinePlayManager::MasterSendListOfMultiblocksHashesEvent,
             NetValue(NetArray{NetValue(int32_t{5}), NetValue(NetStringArray{sameGuid, changedGuid, missing}),
                               NetValue(NetIntArray{same->GetHash(), changed->GetHash() + 1, 99}),
                               NetValue(NetIntArray{0, 0, 0})}));
    };
    m.listener.events.clear();
    deleted.clear();
    itemHashes();
    asked = Got(m, OnlinePlayManager::ClientSendListOfWrongMultiblocksEvent);
    ASSERT_EQ(asked.size(), 1u);
    // The changed and the missing item are requested in the same way, in the order of the master's
    // list; the equal one is left out.
    EXPECT_EQ(Items(asked[0])[1], NetValue(NetStringArray{changedGuid, missing}));
    EXPECT_EQ(Items(asked[0])[2], NetValue(NetIntArray{0, 0, 0}));
    EXPECT_TRUE(deleted.empty());
    // The first comparison sets a mark on the extra item, and the second, finding the mark still
    // there, deletes it.
    EXPECT_TRUE(extra->ToDelete);
    itemHashes();
    EXPECT_EQ(deleted, std::vector<std::string>{extraGuid});

    // A Root not known here: every GUID is asked for.
    m.listener.events.clear();
    // There is nothing to compare with for id 99, so the hashes are ignored and the request
    // repeats the whole list under the same id.
    Send(m, OnlinePlayManager::MasterSendListOfMultiblocksHashesEvent,
         NetValue(NetArray{NetValue(int32_t{99}), NetValue(NetStringArray{sameGuid, missing}),
                           NetValue(NetIntArray{1, 2}), NetValue(NetIntArray{0, 0, 0})}));
    asked = Got(m, OnlinePlayManager::ClientSendListOfWrongMultiblocksEvent);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Items(asked[0])[0], NetValue(int32_t{99}));
    EXPECT_EQ(Items(asked[0])[1], NetValue(NetStringArray{sameGuid, missing}));
}

// The data alone must be enough to create the Root, file it under its GUID and its id, and create
// its group with the owner given in the message.
TEST_F(RepairAsClient, AMissingRootIsBuiltFromItsRootDataAndShownNotInSync) {
    const std::string guid = "0a0b0c0d-0000-4000-8000-0000000000aa";
    Send(m, OnlinePlayManager::MasterSendRootDataEvent,
         NetValue(RootData(false, NetValue(), 100001, guid, 1, 0, Vector3(1, 2, 3))));
    Root* made = RootsManager::Instance()->GetRoot(guid);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "object");
    // The relative position is item 3 of the data and the world position item 11. They differ here
    // so that a mix-up would show.
    EXPECT_EQ(made->RelativePosition, Vector3(1, 0, 0));
    EXPECT_EQ(made->transform()->position(), Vector3(1, 2, 3));
    OnlinePlayRoot* online = roots->GetRoot(100001);
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->Root.get(), made);
    // The master's hash is only stored at this point. The new Root has no items yet, which is why
    // its group is shown as not in sync until the blocks follow.
    EXPECT_EQ(online->ReceivedHash, 777);
    ASSERT_NE(groups->GetGroup(100001), nullptr);
    EXPECT_EQ(groups->GetGroup(100001)->GetOwnerActor(), 1);
    EXPECT_TRUE(groups->GetGroup(100001)->NotSynced);
    EXPECT_TRUE(made->Rigidbody->isKinematic()) << "the master simulates it";

    // Known now: a second message updates it in place.
    Send(m, OnlinePlayManager::MasterSendRootDataEvent, NetValue(RootData(false, NetValue(), 100001, guid, 1, 0)));
    // Filed by GUID and id, the Root is found again, so the count stays at 1 where a second build
    // would give 2.
    EXPECT_EQ(GameObject::FindObjectsOfType<Root>().size(), 1u);
}

// The path for a Root that was just built: it is empty, so whatever chunk or item the master lists
// is missing and gets requested.
TEST_F(RepairAsClient, AMissingRootAsksForAllItsChunksAndThenEveryItemOfThem) {
    const std::string guid = "0a0b0c0d-0000-4000-8000-0000000000aa";
    Send(m, OnlinePlayManager::MasterSendRootDataEvent, NetValue(RootData(false, NetValue(), 100001, guid, 1, 0)));
    Send(m, OnlinePlayManager::MasterSendListOfChunkHashesEvent,
         NetValue(NetArray{NetValue(int32_t{100001}), NetValue(true), NetValue(Wire({{0, 0, 0}, {1, 0, 0}})),
                           NetValue(NetIntArray{5, 6})}));
    std::vector<NetEvent> asked = Got(m, OnlinePlayManager::ClientSendListOfWrongChunkHashesEvent);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Items(asked[0])[1], NetValue(Wire({{0, 0, 0}, {1, 0, 0}})));
    const NetStringArray items{"0a0b0c0d-0000-4000-8000-000000000001", "0a0b0c0d-0000-4000-8000-000000000002"};
    // The items are said to lie in chunk 1, 0, 0, and the request must repeat that address,
    // because the master looks items up by chunk.
    Send(m, OnlinePlayManager::MasterSendListOfMultiblocksHashesEvent,
         NetValue(NetArray{NetValue(int32_t{100001}), NetValue(items), NetValue(NetIntArray{1, 2}),
                           NetValue(NetIntArray{1, 0, 0})}));
    asked = Got(m, OnlinePlayManager::ClientSendListOfWrongMultiblocksEvent);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Items(asked[0])[1], NetValue(items));
    EXPECT_EQ(Items(asked[0])[2], NetValue(NetIntArray{1, 0, 0}));
}

// A busy Root must not be mistaken for a missing one: building it from the data would leave two
// Roots with one GUID.
TEST_F(RepairAsClient, RootDataForABusyRootIsDroppedNotBuiltTwice) {
    Root* root = OnlineRoot(5, 5, 1);
    Item(root, {0, 0, 0});
    root->SetIsDeletingMultiblock(true);
    Send(m, OnlinePlayManager::MasterSendRootDataEvent,
         NetValue(RootData(false, NetValue(), 5, root->GUID.ToString(), 1, 0)));
    EXPECT_EQ(GameObject::FindObjectsOfType<Root>().size(), 1u);
    // The id still leads to the original Root, so the dropped message has not replaced the entry.
    EXPECT_EQ(roots->GetRoot(5)->Root.get(), root);
    EXPECT_EQ(root->RelativePosition, Vector3()) << "left for the next check";
    root->SetIsDeletingMultiblock(false);
    // The joint hash sent is the Root's own, so applying the data leads to no request for the
    // joint.
    Send(m, OnlinePlayManager::MasterSendRootDataEvent,
         NetValue(RootData(false, NetValue(), 5, root->GUID.ToString(), 1, root->GetJointHash())));
    EXPECT_EQ(root->RelativePosition, Vector3(1, 0, 0)) << "applied once it is free";
    EXPECT_TRUE(Got(m, OnlinePlayManager::ClientRequestRootDataEvent).empty()) << "an equal joint hash asks nothing";
}

// Data is checked as a whole before anything is applied. Each bad message differs from a good one
// in a single respect, and the good one at the end shows that the failures left nothing blocked.
TEST_F(RepairAsClient, BadRootDataChangesNothingAndLaterDataApplies) {
    Root* root = OnlineRoot(5, 5, 1);
    const float nan = std::nanf("");
    const std::string guid = root->GUID.ToString();
    struct Case {
        const char* why;
        NetArray content;
    };
    NetArray nanPosition = RootData(false, NetValue(), 5, guid, 1, 0);
    // Replaces the relative position, the value that the assertions below watch.
    nanPosition[3] = NetValue(Vector3(nan, 0, 0));
    // Uses the unknown id 6, so accepting it would create a second Root and raise the count
    // checked below.
    NetArray badGuid = RootData(false, NetValue(), 6, "not a guid", 1, 0);
    // The flag says that the joint counts, but its three bytes cannot be read as one. The rest of
    // the message is valid and must still not be applied.
    NetArray badJoint = RootData(true, NetValue(NetCustom{'J', {1, 2, 3}}), 5, guid, 1, 0);
    NetArray shortOne = RootData(false, NetValue(), 5, guid, 1, 0);
    // Twelve items where thirteen are needed.
    shortOne.pop_back();
    const Case cases[] = {{"NaN", nanPosition}, {"bad GUID", badGuid}, {"bad joint", badJoint}, {"short", shortOne}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Send(m, OnlinePlayManager::MasterSendRootDataEvent, NetValue(c.content));
        EXPECT_EQ(root->RelativePosition, Vector3());
        EXPECT_EQ(GameObject::FindObjectsOfType<Root>().size(), 1u);
    }
    Send(m, OnlinePlayManager::MasterSendRootDataEvent, NetValue(RootData(false, NetValue(), 5, guid, 1, 0)));
    EXPECT_EQ(root->RelativePosition, Vector3(1, 0, 0));
}

// Follows one joint through the whole exchange: the hash differs, the client asks, the joint is
// rebuilt, the hashes agree, and in the end the master reports no joint and ours is removed.
TEST_F(RepairAsClient, AWrongBearingJointIsAskedForRestoredAndThenAgrees) {
    Root* carrierRoot = OnlineRoot(5, 5, 1, "Carrier");
    MultiBlock* carrier = Item(carrierRoot, {0, 0, 0});
    Root* hung = OnlineRoot(6, 5, 1, "Hung");
    MultiBlock* attached = Item(hung, {0, 0, 0});
    // The motion sync is added by hand and tied to the online Root, so the test can see it
    // switched off during the restore. Left running, it could move the body away from the pose the
    // joint is built at.
    hung->gameObject()->AddComponent<OnlinePlayMotionSync>()->OpRoot = hung->OnlinePlayRoot;

    JointData joint = BearingJoint(*carrierRoot, *carrier, *attached);
    joint.Anchor = Vector3(0, -0.25f, 0);
    joint.ConnectedAnchor = Vector3(0, 0.75f, 0);
    joint.Axis = Vector3(0, 1, 0);
    joint.SecondaryAxis = Vector3(1, 0, 0);
    joint.TargetRotation = Quaternion::identity;
    // The master's joint text: carrier GUID, saved anchor, connected anchor, relative pose, bearing item.
    const std::string text = carrierRoot->GUID.ToString() + InvariantNumberFormat::Format(Vector3(0, 0.5f, 0)) +
                             InvariantNumberFormat::Format(joint.ConnectedAnchor) +
                             InvariantNumberFormat::Format(Vector3(1, 0, 0)) +
                             InvariantNumberFormat::Format(Quaternion::identity) + "bearing?" +
                             attached->GUID.ToString();
    // The hash covers the saved anchor, relative position and rotation that RootData sends as
    // items 2 to 4, plus the joint's connected anchor. The restored Root can only match if each of
    // these is taken over and formatted the same way.
    const int32_t masterJointHash = TextHash::Of(text);
    // Without a difference at the start, the request expected below would never be sent.
    ASSERT_NE(hung->GetJointHash(), masterJointHash);

    // No joint is included here, only its hash. That difference alone must trigger the request for
    // Root 6.
    Send(m, OnlinePlayManager::MasterSendRootDataEvent,
         NetValue(RootData(false, NetValue(), 6, hung->GUID.ToString(), 1, masterJointHash)));
    const std::vector<NetEvent> asked = Got(m, OnlinePlayManager::ClientRequestRootDataEvent);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Items(asked[0])[0], NetValue(int32_t{6}));

    // The answer with the joint, plus a world position, because the Root has to stand at the
    // master's pose while the joint is made.
    Send(m, OnlinePlayManager::MasterSendRootDataEvent,
         NetValue(RootData(true, NetValue(*CustomTypes::Make(joint)), 6, hung->GUID.ToString(), 1, masterJointHash,
                           Vector3(1, 0, 0))));
    // The hold begins as soon as the message is handled, before any frame has passed.
    EXPECT_TRUE(hung->OnlinePlayRoot->RestoringJoint);
    EXPECT_TRUE(carrierRoot->OnlinePlayRoot->RestoringJoint) << "the connected Root is held too";
    EXPECT_TRUE(hung->GetComponent<OnlinePlayMotionSync>()->Disable);
    Wait(0.5f);
    EXPECT_TRUE(hung->OnlinePlayRoot->RestoringJoint) << "held a second at the master's pose";
    // Now 1.5 s in all, past the hold of one second, so both Roots must be released and the motion
    // sync must be running again.
    Wait(1.0f);
    EXPECT_FALSE(hung->OnlinePlayRoot->RestoringJoint);
    EXPECT_FALSE(carrierRoot->OnlinePlayRoot->RestoringJoint);
    EXPECT_FALSE(hung->GetComponent<OnlinePlayMotionSync>()->Disable);
    ConfigurableJoint* made = hung->GetComponent<ConfigurableJoint>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->connectedBody(), carrierRoot->Rigidbody.get());
    // The new joint has to be entered everywhere the game looks for it: in the block's slot, in
    // the carrier Root's list and, for the attached item, on the hanging Root.
    EXPECT_EQ(carrier->Blocks[0]->GetJointBySide(BlockSide::Up), made);
    ASSERT_EQ(carrierRoot->BearingJoints.size(), 1u);
    EXPECT_EQ(carrierRoot->BearingJoints[0].get(), made);
    EXPECT_EQ(hung->MultiblockAttachedToBearing.get(), attached);
    EXPECT_EQ(hung->GetJointHash(), masterJointHash) << "the joint now reads as the master's";

    m.listener.events.clear();
    // The same message that caused a request before the repair now causes none, so the exchange
    // comes to rest.
    Send(m, OnlinePlayManager::MasterSendRootDataEvent,
         NetValue(RootData(false, NetValue(), 6, hung->GUID.ToString(), 1, masterJointHash)));
    EXPECT_TRUE(Got(m, OnlinePlayManager::ClientRequestRootDataEvent).empty());

    // The master's Root has no joint: ours goes.
    Send(m, OnlinePlayManager::MasterSendRootDataEvent,
         NetValue(RootData(true, NetValue(), 6, hung->GUID.ToString(), 1, masterJointHash)));
    EXPECT_EQ(hung->GetComponent<ConfigurableJoint>(), nullptr);
    EXPECT_TRUE(carrierRoot->BearingJoints.empty());
}

// The suspension case of the restore. Besides the joint, the links between the two halves have to
// be set again in both directions.
TEST_F(RepairAsClient, ASuspensionsSecondPartGetsItsJointBackAndTheOwnerIsAskedForFullStates) {
    Root* carrierRoot = OnlineRoot(5, 5, 1, "Carrier");
    MultiBlock* first = Item(carrierRoot, {0, 0, 0});
    Suspension* suspension = first->gameObject()->AddComponent<Suspension>();
    suspension->Send = false;  // a restored one: it builds no second part of its own
    Root* hung = OnlineRoot(6, 5, 1, "SecondPart");
    MultiBlock* second = Item(hung, {0, 0, 0});
    SuspensionSecondBase* base = second->gameObject()->AddComponent<SuspensionSecondBase>();
    JointData joint;
    // Type 1 names the two halves by the GUIDs of their items, in place of the block index and
    // side used for a bearing.
    joint.Type = 1;
    joint.ConnectedRigidbodyRootGuid = carrierRoot->GUID.ToString();
    joint.FirstBaseMultiblockGuid = first->GUID.ToString();
    joint.SecondBaseMultiblockGuid = second->GUID.ToString();
    joint.SavedAnchor = Vector3(0, 1, 0);
    // Built once and sent twice, so the second message is an exact repeat that arrives during the
    // restore.
    const NetValue data = NetValue(RootData(true, NetValue(*CustomTypes::Make(joint)), 6, hung->GUID.ToString(), 1, 0));
    Send(m, OnlinePlayManager::MasterSendRootDataEvent, data);
    Send(m, OnlinePlayManager::MasterSendRootDataEvent, data);  // while restoring: no second routine
    Wait(1.5f);
    ConfigurableJoint* made = hung->GetComponent<ConfigurableJoint>();
    ASSERT_NE(made, nullptr);
    // Two restore routines would have left two joints on the body.
    EXPECT_EQ(hung->GetComponents<ConfigurableJoint>().size(), 1u);
    // First half to joint and second half's GUID, second half back to the first, and each Root to
    // its part: all these links come from the two GUIDs in the message.
    EXPECT_EQ(suspension->ConfigurableJoint.get(), made);
    EXPECT_EQ(suspension->SecondBaseGUID, second->GUID.ToString());
    EXPECT_EQ(suspension->SavedAnchor, Vector3(0, 1, 0));
    EXPECT_EQ(base->FirstBase.get(), suspension);
    EXPECT_EQ(hung->SuspensionSecondBase.get(), base);
    ASSERT_EQ(carrierRoot->SuspensionJoints.size(), 1u);
    EXPECT_EQ(carrierRoot->SuspensionJoints[0].get(), made);
    // After the restore a single request for full states goes out, naming Root 6. The repeated
    // message must not produce another.
    const std::vector<NetEvent> forced = Got(m, OnlinePlayManager::ForceStateSendEvent);
    ASSERT_EQ(forced.size(), 1u) << "to the group's owner";
    EXPECT_EQ(forced[0].CustomData, NetValue(int32_t{6}));
}

TEST_F(RepairAsClient, ABearingJointWithABlockIndexOutOfRangeIsSkipped) {
    Root* carrierRoot = OnlineRoot(5, 5, 1, "Carrier");
    MultiBlock* carrier = Item(carrierRoot, {0, 0, 0});
    Root* hung = OnlineRoot(6, 5, 1, "Hung");
    MultiBlock* attached = Item(hung, {0, 0, 0});
    JointData joint;
    joint.Type = 0;
    joint.ConnectedRigidbodyRootGuid = carrierRoot->GUID.ToString();
    joint.MultiblockGuid = carrier->GUID.ToString();
    // The carrier exists but has no block 3, so the index must be checked before it is used to
    // reach a block.
    joint.BlockIndex = 3;
    joint.MultiblockAttachedToBearingGuid = attached->GUID.ToString();
    Send(m, OnlinePlayManager::MasterSendRootDataEvent,
         NetValue(RootData(true, NetValue(*CustomTypes::Make(joint)), 6, hung->GUID.ToString(), 1, 0)));
    Wait(1.5f);
    // The physical joint needs only the two bodies, so it is still made. What is skipped is the
    // entry on the carrier's side, which needs the block.
    EXPECT_NE(hung->GetComponent<ConfigurableJoint>(), nullptr) << "the Root hangs again";
    EXPECT_TRUE(carrierRoot->BearingJoints.empty()) << "but no block of the carrier is named";
    EXPECT_EQ(hung->MultiblockAttachedToBearing.get(), attached);

    joint.Type = -1;  // neither case: the joint is skipped, the rest of the data applies
    Send(m, OnlinePlayManager::MasterSendRootDataEvent,
         NetValue(RootData(true, NetValue(*CustomTypes::Make(joint)), 6, hung->GUID.ToString(), 1, 0)));
    // No waiting is needed: with an unknown type the restore never starts, so nothing is held, and
    // the joint made earlier stays.
    EXPECT_FALSE(hung->OnlinePlayRoot->RestoringJoint);
    EXPECT_NE(hung->GetComponent<ConfigurableJoint>(), nullptr);
    EXPECT_EQ(hung->OnlinePlayRoot->ReceivedHash, 777);
}

// A car's wheels all hang on its body: their joints, asked for together, each come back in turn
// while the others' restores hold the body, none dropped.
TEST_F(RepairAsClient, JointsOfSeveralRootsOnOneBodyAreRestoredInTurn) {
    Root* carrierRoot = OnlineRoot(5, 5, 1, "Carrier");
    MultiBlock* carrier = Item(carrierRoot, {0, 0, 0});
    std::vector<Root*> hung;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Wheel" + std::to_string(i);
        // Ids 6, 7 and 8, three separate Roots in the carrier's group 5.
        Root* wheel = OnlineRoot(6 + i, 5, 1, name.c_str());
        MultiBlock* attached = Item(wheel, {0, 0, 0});
        const JointData joint = BearingJoint(*carrierRoot, *carrier, *attached);
        // Sent one after another with no waiting, so the second and third arrive while the first
        // restore already holds the carrier.
        Send(m, OnlinePlayManager::MasterSendRootDataEvent,
             NetValue(RootData(true, NetValue(*CustomTypes::Make(joint)), 6 + i, wheel->GUID.ToString(), 1, 0)));
        hung.push_back(wheel);
    }
    // Half a second lies inside the first restore's hold of one second, so the other two cannot
    // have begun theirs.
    Wait(0.5f);
    int restored = 0;
    // The comparison adds 1 for each wheel that has its joint. Only the number is checked, not
    // which wheel came first.
    for (Root* wheel : hung) restored += wheel->GetComponent<ConfigurableJoint>() != nullptr;
    EXPECT_EQ(restored, 1) << "the first holds the body; the others wait";
    for (Root* wheel : hung) EXPECT_TRUE(wheel->Rigidbody->isKinematic()) << "a waiting one stays held";
    // Three restores of about a second each need some 3 s, so 5 s leaves a margin.
    Wait(5.0f);
    for (Root* wheel : hung) {
        SCOPED_TRACE(wheel->gameObject()->name());
        ConfigurableJoint* made = wheel->GetComponent<ConfigurableJoint>();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->connectedBody(), carrierRoot->Rigidbody.get());
        EXPECT_FALSE(wheel->OnlinePlayRoot->RestoringJoint);
    }
    // The carrier was held by three restores in turn, and the last one must let it go.
    EXPECT_FALSE(carrierRoot->OnlinePlayRoot->RestoringJoint);
}

// A restore that cannot finish still has to undo its hold, or the body would stay frozen and
// without collisions.
TEST_F(RepairAsClient, ARestoreWhoseConnectedRootIsMissingGivesTheBodyBack) {
    Root* hung = OnlineRoot(6, 5, 1, "Hung");
    MultiBlock* attached = Item(hung, {0, 0, 0});
    // Starts as a moving body, so the check below shows the former state returning and not a
    // default.
    hung->Rigidbody->SetIsKinematic(false);
    JointData joint;
    joint.Type = 0;
    // A well-formed GUID that no Root carries, so the message is accepted and the failure comes at
    // the search for the connected Root.
    joint.ConnectedRigidbodyRootGuid = "0a0b0c0d-0000-4000-8000-0000000000ff";
    joint.MultiblockAttachedToBearingGuid = attached->GUID.ToString();
    Send(m, OnlinePlayManager::MasterSendRootDataEvent,
         NetValue(RootData(true, NetValue(*CustomTypes::Make(joint)), 6, hung->GUID.ToString(), 1, 0)));
    // Shorter than the one second hold, so the restore must have given up early and not run its
    // full time.
    Wait(0.2f);
    EXPECT_FALSE(hung->OnlinePlayRoot->RestoringJoint);
    EXPECT_FALSE(hung->Rigidbody->isKinematic());
    EXPECT_TRUE(hung->Rigidbody->detectCollisions());
    EXPECT_EQ(hung->GetComponent<ConfigurableJoint>(), nullptr);
}

// The fresh hash does not clear the mark by itself. The group compares its own hash with the
// master's about a second later, which leaves time for further answers.
TEST_F(RepairAsClient, AFreshHashIsStoredAndTheGroupChecksItselfASecondLater) {
    Root* root = OnlineRoot(5, 5, 1);
    Item(root, {0, 0, 0});
    OnlineRootGroup* group = groups->GetGroup(5);
    // The master's group hash is set to our own, so that the later check finds agreement. The
    // effect is then switched on by hand to give it something to clear.
    group->MasterHash = group->ComputeHash();
    group->ShowNotSyncedEffect();
    Send(m, OnlinePlayManager::RespondWithNewHashEvent, NetValue(NetArray{NetValue(int32_t{5}), NetValue(root->GetHash())}));
    EXPECT_EQ(root->OnlinePlayRoot->ReceivedHash, root->GetHash());
    // Still marked straight after the message, which separates storing the hash from the delayed
    // check.
    EXPECT_TRUE(group->NotSynced);
    Wait(1.1f);
    EXPECT_FALSE(group->NotSynced);
    EXPECT_FALSE(root->MeshCombiner->NotSyncedEffectShown);
}

// Each repair step acts only on its own side, and answers count only from the current master.
TEST_F(RepairAsClient, MasterStepsDoNothingHereAndAnswersFromOthersAreIgnored) {
    Root* root = OnlineRoot(5, 5, 1);
    Item(root, {0, 0, 0});
    const std::string guid = "0a0b0c0d-0000-4000-8000-0000000000aa";
    struct Case {
        uint8_t code;
        int sender;
        NetValue content;
    };
    // The first four are requests meant for a master and come from actor 1, the real master, so
    // only the side is wrong. The last four are a master's answers sent by actor 3, so only the
    // sender is wrong.
    const Case cases[] = {
        {OnlinePlayManager::ClientSendCheckResultEvent, 1, NetValue(NetArray{NetIntArray{5}})},
        {OnlinePlayManager::ClientRequestRootDataEvent, 1, NetValue(NetArray{NetValue(int32_t{5}), NetValue(true)})},
        {OnlinePlayManager::ClientSendListOfWrongChunkHashesEvent, 1,
         NetValue(NetArray{NetValue(int32_t{5}), NetValue(Wire({{0, 0, 0}}))})},
        {OnlinePlayManager::ClientSendListOfWrongMultiblocksEvent, 1,
         NetValue(NetArray{NetValue(int32_t{5}), NetValue(NetStringArray{}), NetValue(NetIntArray{0, 0, 0})})},
        {OnlinePlayManager::MasterSendRootDataEvent, 3, NetValue(RootData(false, NetValue(), 9, guid, 3, 0))},
        {OnlinePlayManager::MasterSendListOfChunkHashesEvent, 3,
         NetValue(NetArray{NetValue(int32_t{5}), NetValue(true), NetValue(Wire({{7, 7, 7}})), NetValue(NetIntArray{1})})},
        {OnlinePlayManager::RespondWithNewHashEvent, 3, NetValue(NetArray{NetValue(int32_t{5}), NetValue(int32_t{9})})},
        {OnlinePlayManager::MasterSendListOfMultiblocksHashesEvent, 3,
         NetValue(NetArray{NetValue(int32_t{5}), NetValue(NetStringArray{guid}), NetValue(NetIntArray{1}),
                           NetValue(NetIntArray{0, 0, 0})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        // Passed straight to the manager because the sender's number has to be chosen freely; m
        // could only send as actor 1.
        manager->Receive(c.code, c.sender, c.content);
        Pump();
        EXPECT_TRUE(m.listener.events.empty());
        // This GUID appears in the false root data and in the false item list. Had either been
        // accepted, a Root would exist or a request would have gone out.
        EXPECT_EQ(RootsManager::Instance()->GetRoot(guid), nullptr);
        EXPECT_TRUE(deleted.empty());
        // The false fresh hash was 9, so a 0 here shows that it was not stored.
        EXPECT_EQ(root->OnlinePlayRoot->ReceivedHash, 0);
    }
}

}  // namespace
