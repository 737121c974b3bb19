/*
 * Compares a Root's hashes with the lists a peer sends, by chunk and by item, and checks the texts
 * and caching behind those hashes. A comparison returns what to ask the peer for and raises
 * "DeleteMultiblock" for what the peer lacks twice in a row. The fixture listens for that event,
 * notes the GUID and removes the item at once, so containers change while the comparison is still
 * running. Tests let game time pass first, because a fresh change is not asked for.
 */
#include "ModelFixture.h"

#include <algorithm>

#include "core/EventBus.h"
#include "core/events/MultiBlockHitEventArgs.h"
#include "core/util/InvariantNumberFormat.h"
#include "core/util/TextHash.h"
#include "engine/scene/Time.h"

namespace {

using Address = std::array<int32_t, 3>;

class RootHashes : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        EventBus::Instance();
        deleteSub = EventBus::AddListener("DeleteMultiblock", [this](const EventArgs& e) {
            const auto* args = e.As<MultiBlockHitEventArgs>();
            EXPECT_FALSE(args->Announce) << "comparisons never report to peers";
            // Taken as text before the removal below, so the list does not depend on how long the
            // item lives.
            deleted.push_back(args->MultiBlock->GUID.ToString());
            // The deleting side removes at once, as a free build controller does.
            if (Root* root = args->MultiBlock->Root.get()) root->DeleteMultiblockSimple(*args->MultiBlock);
        });
    }

    MultiBlock* Add(Root* root, Point at) {
        MultiBlock* item = MakeItem(root, at);
        EXPECT_TRUE(root->Put(*item, false));
        return item;
    }

    // Game time moves on in 0.1 s frames.
    static void Wait(float seconds) {
        // Adding 0.1f repeatedly gathers rounding error; the small margin stops a sum that ends
        // just short of the target from running one frame too many. Wait(1.0f) makes ten steps.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) Engine::Step(0.1f);
    }

    std::vector<std::string> deleted;
    Subscription deleteSub;
};

}  // namespace

TEST_F(RootHashes, TextsAndTheirHashes) {
    Root* bare = MakeRoot();
    EXPECT_EQ(bare->GetHash(), -189970446);
    EXPECT_EQ(bare->Summary, ",jh:371857150,xor:0");
    EXPECT_EQ(bare->JointSummary, "");

    std::string text;
    EXPECT_EQ(RootChunkMesh::CombineItemHashes({}, text), 372029326);
    EXPECT_EQ(text, "0{}");
    // The items are combined by XOR, 5 ^ 3 = 6, and the result is the hash of the text "6", not
    // the 6 itself. The braces in the text list the inputs for reading.
    EXPECT_EQ(RootChunkMesh::CombineItemHashes({5, 3}, text), 372029324);
    EXPECT_EQ(text, "6{5,3}");
    EXPECT_EQ(TextHash::Of("6"), 372029324);

    // The dot separates the parts and is also the decimal point, so this text reads as 0.5, 0 and
    // -1.
    EXPECT_EQ(InvariantNumberFormat::Format(Vector3(0.5f, 0, -1)), "0.5.0.-1");
    // The identity's one non-zero part is w, so w is written first.
    EXPECT_EQ(InvariantNumberFormat::Format(Quaternion::identity), "1.0.0.0");
    struct Case {
        float value;
        const char* text;
    };
    // Seven significant digits are kept: 12345678 rounds to 1.234568E+07. Negative zero loses its
    // sign, since equal values must not give different hash texts.
    const Case floats[] = {{0.1f, "0.1"},       {-0.0f, "0"},          {1e-05f, "1E-05"}, {0.0001f, "0.0001"},
                           {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"}, {1.0f / 3.0f, "0.3333333"}};
    for (const Case& c : floats) EXPECT_EQ(InvariantNumberFormat::Format(c.value), c.text) << c.value;
}

TEST_F(RootHashes, ChunkAddressesTruncateTowardZero) {
    Root* root = MakeRoot();
    struct Case {
        Point cell;
        Point chunk;
    };
    // Chunks are ten cells wide and the division drops the fraction: -15 / 10 gives -1, but -5 /
    // 10 gives 0 where rounding down would give -1. Cells -9 to 9 therefore share address 0 on an
    // axis.
    const Case cases[] = {{{-5, 12, 19}, {0, 1, 1}}, {{-15, -10, 9}, {-1, -1, 0}}, {{-9, 9, 10}, {0, 0, 1}}};
    for (const Case& c : cases) {
        MultiBlock* item = Add(root, c.cell);
        EXPECT_EQ(RootChunkMap::AddressOf(*item), c.chunk);
        EXPECT_NE(root->MeshCombiner->GetChunkByAddress(c.chunk.X, c.chunk.Y, c.chunk.Z), nullptr);
    }
}

TEST_F(RootHashes, TheRootHashIsCachedUntilMarkedChanged) {
    Root* root = MakeRoot();
    MultiBlock* item = Add(root, {1, 2, 3});
    const int32_t first = root->GetHash();
    const std::string summary = root->Summary;
    EXPECT_NE(summary.find(",xor:"), std::string::npos);
    // A marker: it survives for as long as GetHash answers from its cache.
    root->Summary = "stale";
    EXPECT_EQ(root->GetHash(), first) << "no change, no new text";
    EXPECT_EQ(root->Summary, "stale");

    // Moves the clock away from the last change; otherwise the time checks below could not tell a
    // kept stamp from a new one.
    Wait(1.0f);
    const float before = root->ModificationTime;
    root->ClearCachedHash(false);
    EXPECT_EQ(root->GetHash(), first);
    EXPECT_EQ(root->Summary, summary) << "recomputed";
    EXPECT_EQ(root->ModificationTime, before) << "an untouched clear keeps the grace period";
    root->ClearCachedHash(true);
    EXPECT_EQ(root->ModificationTime, Time::time());

    item->Blocks[0]->PointInRoot = {4, 2, 3};  // a change the item's hash sees
    // The item caches its own hash, so writing PointInRoot is not enough. Clearing it here must
    // also reach the Root, whose hash is read next.
    item->ClearCachedHash();
    EXPECT_NE(root->GetHash(), first);
}

TEST_F(RootHashes, ChunkComparisonHonoursTheGraceAndTheTwoStrikes) {
    Root* root = MakeRoot();
    MultiBlock* a = Add(root, {0, 0, 0});
    Add(root, {1, 0, 0});
    MultiBlock* far = Add(root, {25, 0, 0});
    // Cells 0 and 1 fall into chunk 0 and cell 25 into chunk 2. The other two addresses match
    // nothing in this Root.
    const Address home{0, 0, 0}, away{2, 0, 0}, peerOnlyA{7, 7, 7}, peerOnlyB{-3, 0, 0};
    Wait(3.0f);
    a->ClearCachedHash();  // changed 3 s before the first comparison
    Wait(3.0f);

    // The peer has `home` with another hash, two chunks this Root lacks, and lacks `away`.
    auto result = root->CompareChunksHashesAndRemoveExtra({peerOnlyA, home, peerOnlyB}, {1, 2, 3});
    EXPECT_EQ(result, (std::vector<Address>{peerOnlyA, peerOnlyB})) << "home changed 3 s ago; peer-only last, in order";
    // The peer's hash is stored even though the grace period keeps the chunk out of the result.
    EXPECT_EQ(root->MeshCombiner->GetChunkByAddress(0, 0, 0)->ReceivedHash, 2);
    EXPECT_TRUE(root->MeshCombiner->GetChunkByAddress(2, 0, 0)->MissingAtPeer) << "first strike";
    EXPECT_TRUE(deleted.empty());

    // The peer lists `away` in between: the strike is forgiven.
    root->CompareChunksHashesAndRemoveExtra({home, away}, {2, root->MeshCombiner->GetChunkByAddress(2, 0, 0)->GetChunkHash()});
    EXPECT_FALSE(root->MeshCombiner->GetChunkByAddress(2, 0, 0)->MissingAtPeer);

    // The change is now about 9 s old, 3 + 6.
    Wait(6.0f);
    result = root->CompareChunksHashesAndRemoveExtra({home}, {2});
    EXPECT_EQ(result, std::vector<Address>{home}) << "6 s later the mismatch is asked for";
    EXPECT_TRUE(deleted.empty()) << "a first miss again";
    // Copied first, because the next comparison deletes the item.
    const std::string farGuid = far->GUID.ToString();
    result = root->CompareChunksHashesAndRemoveExtra({home}, {2});
    EXPECT_EQ(deleted, std::vector<std::string>{farGuid}) << "the second miss in a row deletes";
    EXPECT_EQ(root->MeshCombiner->GetChunkByAddress(2, 0, 0), nullptr);

    EXPECT_TRUE(root->CompareChunksHashesAndRemoveExtra({home}, {1, 2}).empty()) << "unequal arrays compare nothing";
}

TEST_F(RootHashes, DeletionsWhileWalkingTouchOnlyCopies) {
    Root* root = MakeRoot();
    std::vector<std::string> guids;
    for (const Point& p : {Point{0, 0, 0}, Point{1, 0, 0}, Point{15, 0, 0}, Point{16, 0, 0}, Point{35, 0, 0}})
        guids.push_back(Add(root, p)->GUID.ToString());
    // Empty lists mean the peer has nothing: the first call marks the three chunks, the second
    // deletes their five items. Each deletion alters the chunk being walked.
    root->CompareChunksHashesAndRemoveExtra({}, {});
    root->CompareChunksHashesAndRemoveExtra({}, {});
    std::vector<std::string> sortedDeleted = deleted, sortedGuids = guids;
    std::sort(sortedDeleted.begin(), sortedDeleted.end());
    std::sort(sortedGuids.begin(), sortedGuids.end());
    EXPECT_EQ(sortedDeleted, sortedGuids) << "every item of every emptied chunk, once";
    EXPECT_EQ(root->MeshCombiner->ChunkCount(), 0u);
}

TEST_F(RootHashes, ItemComparisonInAChunk) {
    Root* root = MakeRoot();
    MultiBlock* same = Add(root, {0, 0, 0});
    MultiBlock* differs = Add(root, {1, 0, 0});
    MultiBlock* extra = Add(root, {2, 0, 0});
    Wait(6.0f);
    const std::string peerOnly = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const std::vector<std::string> peer{peerOnly, same->GUID.ToString(), differs->GUID.ToString()};
    // Matched to the GUIDs by index, so the + 1 makes the third entry, `differs`, the mismatch.
    const std::vector<int32_t> hashes{1, same->GetHash(), differs->GetHash() + 1};

    auto result = root->CompareMultiblocksHashesAndRemoveExtraInChunk({0, 0, 0}, peer, hashes);
    // Own mismatches come first and items known to the peer alone last, whatever their place in
    // the peer's list.
    EXPECT_EQ(result, (std::vector<std::string>{differs->GUID.ToString(), peerOnly}));
    // The first strike for an item; the repeated call below is the second.
    EXPECT_TRUE(extra->ToDelete);
    EXPECT_EQ(differs->ReceivedHash, hashes[2]);
    EXPECT_TRUE(deleted.empty());
    const std::string extraGuid = extra->GUID.ToString();
    root->CompareMultiblocksHashesAndRemoveExtraInChunk({0, 0, 0}, peer, hashes);
    EXPECT_EQ(deleted, std::vector<std::string>{extraGuid});

    EXPECT_EQ(root->CompareMultiblocksHashesAndRemoveExtraInChunk({4, 4, 4}, peer, hashes), peer)
        << "a chunk this Root lacks: the whole list";
}
