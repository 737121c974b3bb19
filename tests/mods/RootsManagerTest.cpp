/*
 * Checks how RootsManager keeps its registry of Roots and compares it with the summaries a master
 * sends, and how often RecalculateMassService makes a pick. The fixture creates the manager first
 * and then announces each Root through the RegisterRoot event, with or without an online record. A
 * comparison returns the ids to ask for and, as a side effect, sets or clears ToDelete marks, so
 * the order and number of checks in a test matter. Engine::Step advances game time and lets
 * pending destruction happen. Hooks and stored preferences are not part of the scene, so the tests
 * put them back themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventBus.h"
#include "core/Root.h"
#include "core/RootHooks.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/RootEventArgs.h"
#include "core/util/Guid.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "mods/RecalculateMassService.h"
#include "mods/RootSummary.h"
#include "mods/RootsManager.h"
#include "online/replication/OnlineReplication.h"
#include "online/session/SessionHooks.h"
#include "engine/net/CustomTypes.h"
#include "engine/net/NetCodec.h"
#include "tests/blocks/PythonCheck.h"

namespace {

class RootsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        // A hook left set by another test would change how summaries find their Roots; with none
        // set, the comparison still has to work.
        RootsManager::FindOnlineRoot = nullptr;
        registry = GameObject::Create("RootsManager")->AddComponent<RootsManager>();
    }
    void TearDown() override {
        Engine::Reset();
        // Set by one test to a lambda that uses RootsManager::Instance(); being static, it would
        // otherwise stay in place for the tests that follow.
        RootHooks::RemoveFromRegistry = nullptr;
        Debug::SetStderrEnabled(true);
    }

    // A Root announced as the game announces one; with an online record of `id` unless 0.
    Root* MakeRoot(int32_t id, const std::string& guid = "") {
        GameObject* go = GameObject::Create("object");
        Root* root = go->AddComponent<Root>();
        // A non-empty guid must be parseable, since the parse result is used directly. Passing the
        // same text twice gives two Roots with one identity.
        root->GUID = guid.empty() ? SerializableGuid(Guid::NewGuid()) : SerializableGuid(*Guid::Parse(guid));
        if (id != 0) {
            OnlinePlayRoot* online = go->AddComponent<OnlinePlayRoot>();
            online->Id = id;
            online->Root = root;
            root->OnlinePlayRoot = online;
        }
        RootEventArgs args;
        args.Root = root;
        EventBus::DispatchEvent("RegisterRoot", args);
        return root;
    }

    static void Wait(float seconds) {
        // Adding 0.1f repeatedly rounds, so the last step may overshoot by about a tenth of a
        // second. Callers keep well away from the limits they test: 3 s and 6 s around a limit of
        // 5, and 2.5 s against one of 2.
        for (float t = 0; t < seconds; t += 0.1f) Engine::Step(0.1f);
    }

    RootsManager* registry = nullptr;
};

TEST_F(RootsManagerTest, ADifferingRootIsReportedOnlyOnceItsLastChangeIsOlderThanFiveSeconds) {
    Root* root = MakeRoot(5);
    Wait(10);
    const int32_t hash = root->GetHash();
    // Starts the five-second wait over: the waits below bring the age of this change to about 3 s
    // and then 6 s.
    root->ModificationTime = Time::time();
    // Root 5 exists here with another hash, while 9 exists at the master alone and so has no local
    // modification time to wait for.
    const std::vector<RootSummary> master = {{5, root->GUID.ToString(), hash + 1}, {9, "", 1}};

    Wait(3);
    EXPECT_EQ(registry->FindWrongRootsAndDeleteExtraRoots(master), std::vector<int32_t>({9}))
        << "changed 3 s ago: may still be in transit; a Root missing here is always asked for";
    EXPECT_EQ(root->OnlinePlayRoot->ReceivedHash, hash + 1) << "the master's hash is kept";

    Wait(3);
    EXPECT_EQ(registry->FindWrongRootsAndDeleteExtraRoots(master), std::vector<int32_t>({5, 9}));

    // The same hash, or a Root busy separating, is not wrong.
    EXPECT_EQ(registry->FindWrongRootsAndDeleteExtraRoots({{5, root->GUID.ToString(), hash}}), std::vector<int32_t>{});
    // The change is already older than five seconds and the hash differs, so the flag alone keeps
    // Root 5 out of the answer.
    root->IsSeparating = true;
    EXPECT_EQ(registry->FindWrongRootsAndDeleteExtraRoots({master[0]}), std::vector<int32_t>{});
    root->IsSeparating = false;

    // A summary whose online Root the replication cannot find is neither wrong nor extra.
    RootsManager::FindOnlineRoot = [](int32_t) -> OnlinePlayRoot* { return nullptr; };
    EXPECT_EQ(registry->FindWrongRootsAndDeleteExtraRoots({master[0]}), std::vector<int32_t>{});
    RootsManager::FindOnlineRoot = nullptr;
}

TEST_F(RootsManagerTest, ARootTheMasterLacksIsMarkedAtTheFirstCheckAndDestroyedAtTheSecond) {
    Root* kept = MakeRoot(1);
    Root* extra = MakeRoot(2);
    Root* busy = MakeRoot(3);
    Root* offline = MakeRoot(0);
    // Root 3 is missing from the master's list just like 2, so the flag is the one thing that
    // spares it the mark.
    busy->IsSeparating = true;
    const std::string extraGuid = extra->GUID.ToString();
    const std::vector<RootSummary> master = {{1, kept->GUID.ToString(), kept->GetHash()}};

    // An extra Root is not something to ask the master for, so the answer stays empty while the
    // mark is set.
    EXPECT_TRUE(registry->FindWrongRootsAndDeleteExtraRoots(master).empty());
    // Without this step a Root destroyed too early could still be found, and the check below would
    // prove nothing.
    Engine::Step(0.02f);
    ASSERT_NE(registry->GetRoot(extraGuid), nullptr) << "only marked at the first check";
    EXPECT_TRUE(extra->OnlinePlayRoot->ToDelete);
    EXPECT_FALSE(busy->OnlinePlayRoot->ToDelete) << "a busy Root is left alone";
    EXPECT_FALSE(kept->OnlinePlayRoot->ToDelete);

    EXPECT_TRUE(registry->FindWrongRootsAndDeleteExtraRoots(master).empty());
    Engine::Step(0.02f);
    EXPECT_EQ(registry->GetRoot(extraGuid), nullptr) << "destroyed at the second";
    EXPECT_EQ(registry->GetRoot(kept->GUID.ToString()), kept);
    EXPECT_EQ(registry->GetRoot(offline->GUID.ToString()), offline) << "no online record, never compared";

    // An empty master list reports nothing wrong and marks every idle online Root.
    EXPECT_TRUE(registry->FindWrongRootsAndDeleteExtraRoots({}).empty());
    // This Root was listed in both earlier checks, so this is its first absence: marked, not
    // destroyed.
    EXPECT_TRUE(kept->OnlinePlayRoot->ToDelete);
}

TEST_F(RootsManagerTest, ADuplicateRegistrationOutlivesTheFirstRoot) {
    // As the composition root forwards a destroyed Root.
    RootHooks::RemoveFromRegistry = [](Root& root) { RootsManager::Instance()->RemoveRoot(root); };
    const std::string guid = Guid::NewGuid().ToString();
    Root* first = MakeRoot(0, guid);
    Root* second = MakeRoot(0, guid);
    EXPECT_EQ(registry->RootsCount(), 1u) << "one entry, the later Root";
    EXPECT_EQ(registry->GetRoot(guid), second);

    // The hook hands over the first Root, whose guid is also the second's key. Removal therefore
    // has to compare the Root itself with the entry; going by guid alone would drop the live one.
    Destroy(first->gameObject());
    Engine::Step(0.02f);
    EXPECT_EQ(registry->GetRoot(guid), second) << "the old Root's removal keeps the live entry";

    // The entry belongs to this Root, so the same path now empties the registry.
    Destroy(second->gameObject());
    Engine::Step(0.02f);
    EXPECT_EQ(registry->GetRoot(guid), nullptr);
    EXPECT_EQ(registry->RootsCount(), 0u);
}

TEST_F(RootsManagerTest, CountsAreCachedForTwoSecondsOfGameTime) {
    Root* moving = MakeRoot(0);
    auto* body = moving->gameObject()->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    moving->Rigidbody = body;
    Root* parked = MakeRoot(0);
    auto* still = parked->gameObject()->AddComponent<Rigidbody>();
    still->SetIsKinematic(true);
    parked->Rigidbody = still;
    MakeRoot(0);  // no body

    // A kinematic body and a missing body both keep a Root off this list. The list is right at
    // once, while the counts below wait for their first refresh.
    EXPECT_EQ(registry->GetActiveRoots(), std::vector<Root*>({moving}));
    EXPECT_EQ(registry->ActiveObjectsCount(), 0) << "the first 2 s of a run read 0";
    EXPECT_EQ(registry->MyObjectsCount(), 0);
    Wait(2.5f);
    // A body left alone may fall asleep during the wait; waking it just before the count keeps
    // that from deciding the result.
    body->WakeUp();
    EXPECT_EQ(registry->ActiveObjectsCount(), 1);
    // The body stops being active here, but the count was refreshed a moment ago: it stays 1 until
    // the next wait carries game time past two seconds, then reads 0.
    body->SetIsKinematic(true);
    EXPECT_EQ(registry->ActiveObjectsCount(), 1) << "reused within 2 s";
    Wait(2.5f);
    EXPECT_EQ(registry->ActiveObjectsCount(), 0);
    // Registered Roots count here with or without a body, and whether or not it moves.
    EXPECT_EQ(registry->RootsCount(), 3u);
}

TEST_F(RootsManagerTest, SummariesTravelAsTheirRecordAndReadBack) {
    Root* root = MakeRoot(7);
    MakeRoot(0);
    const std::vector<RootSummary> summaries = registry->GetRootsSummaries();
    ASSERT_EQ(summaries.size(), 1u) << "only Roots with an online record";
    EXPECT_EQ(summaries[0], (RootSummary{7, root->GUID.ToString(), root->GetHash()}));

    // An id below zero and a guid text that is no real guid: the record carries both as they are.
    const RootSummary negative{-3, "abc", -123456789};
    const std::vector<uint8_t> bytes = RootSummary::Serialize(negative);
    EXPECT_EQ(RootSummary::Deserialize(bytes), negative);
    EXPECT_EQ(RunPythonOnBytes(bytes, R"(
m = msgpack.unpackb(data, raw=False)
assert list(m.keys()) == ['_type', 'Id', 'Guid', 'Hash'], list(m.keys())
assert m['_type'] == 'RootSummary, BrickmorSandbox', m['_type']
assert (m['Id'], m['Guid'], m['Hash']) == (-3, 'abc', -123456789), m
)"),
              0);
    // These bytes form a complete map with Id = 1, so a cut-off input cannot be the cause of the
    // refusal.
    std::string error;
    EXPECT_FALSE(RootSummary::Deserialize(std::vector<uint8_t>{0x81, 0xa2, 'I', 'd', 0x01}, &error))
        << "no type entry";
    EXPECT_FALSE(error.empty());
}

// The room's check: the summaries travel as custom type 82 inside a network value, and the master's
// come back through the same hooks the session calls.
TEST_F(RootsManagerTest, TheSessionSendsAndComparesSummariesThroughItsHooks) {
    OnlineReplication::Register();
    // The session reaches the manager through these two, so the rest of the test has nothing to
    // call without them.
    ASSERT_TRUE(SessionHooks::RootSummaries && SessionHooks::FindWrongRoots);
    Root* root = MakeRoot(4);
    MakeRoot(6);
    const NetValue sent = SessionHooks::RootSummaries();
    // Encoding and decoding again shows that the summaries survive as bytes, not merely as objects
    // in memory.
    const auto back = NetCodec::Decode(NetCodec::Encode(sent));
    ASSERT_TRUE(back);
    const NetArray* list = back->Get<NetArray>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    ASSERT_TRUE((*list)[0].Get<NetCustom>());
    EXPECT_EQ((*list)[0].Get<NetCustom>()->code, uint8_t('R'));
    std::vector<int32_t> ids;
    for (const NetValue& v : *list) ids.push_back(CustomTypes::Read<RootSummary>(v)->Id);
    // The order of the summaries is not part of what is checked, so the ids are sorted first.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, std::vector<int32_t>({4, 6}));

    // The master lacks 6 and has 8; 4 differs but only just changed.
    root->ModificationTime = Time::time();
    // Root 4's hash is one off but its change is new, and 8 is unknown here, leaving 8 as the
    // answer. Root 6 is extra and would show in its mark, not in the ids.
    NetArray master{NetValue(*CustomTypes::Make(RootSummary{4, root->GUID.ToString(), root->GetHash() + 1})),
                    NetValue(*CustomTypes::Make(RootSummary{8, "", 0}))};
    EXPECT_EQ(SessionHooks::FindWrongRoots(master), std::vector<int32_t>({8}));
    // A plain integer where a summary is expected: the answer becomes empty even though the entry
    // for 8 gave an id a moment ago.
    master.emplace_back(int32_t(3));
    EXPECT_TRUE(SessionHooks::FindWrongRoots(master).empty()) << "one value that is no summary spoils the whole check";
}

// The mass service picks at most once per 0.1 s of game time, looked at every frame; its switch is
// the stored "recalculatemass", on exactly when 1.
TEST_F(RootsManagerTest, MassServicePicksEveryTenthOfASecondWhileItsSettingIsOne) {
    struct Case {
        const char* stored;  // nullptr: never stored
        bool active;
    };
    // The unset case expects the service to be on, so a missing preference acts like 1; the case
    // of 2 shows that not every non-zero number does.
    for (const Case& c : {Case{nullptr, true}, Case{"1", true}, Case{"0", false}, Case{"2", false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "unset");
        Engine::Reset();
        // Stored preferences are separate from the scene, so the key is deleted to keep one case's
        // value out of the next.
        PlayerPrefs::DeleteKey(RecalculateMassService::kActivePref);
        // Has to be stored before the component is added, as Active is checked right afterwards
        // with no step in between.
        if (c.stored) PlayerPrefs::SetInt(RecalculateMassService::kActivePref, std::stoi(c.stored));
        auto* mass = GameObject::Create("RecalculateMassService")->AddComponent<RecalculateMassService>();
        EXPECT_EQ(mass->Active, c.active);
        GameObject* go = GameObject::Create("object");
        mass->AddRoot(go->AddComponent<Root>());
        std::vector<float> picks;
        // 12 frames of 0.04 s make 0.48 s. An interval of 0.1 s is first passed on a third frame,
        // at 0.12 s, so picks come about every three frames, near four in all; the bounds of 3 and
        // 5 leave room for where the first one falls.
        for (int frame = 0; frame < 12; ++frame) {
            const float before = mass->LastNormalizeTime;
            Engine::Step(0.04f);
            // A pick shows as a changed time stamp, so comparing it before and after each step
            // finds the picks from outside the service.
            if (mass->LastNormalizeTime != before) picks.push_back(mass->LastNormalizeTime);
        }
        if (!c.active) {
            EXPECT_TRUE(picks.empty());
            continue;
        }
        ASSERT_GE(picks.size(), 3u);
        // The small allowance absorbs float rounding in the difference of two times.
        for (size_t i = 1; i < picks.size(); ++i) EXPECT_GT(picks[i] - picks[i - 1], 0.1f - 1e-4f);
        EXPECT_LE(picks.size(), 5u) << "12 frames of 0.04 s hold at most 4 full intervals after the first";
    }
    // Leaves the setting unset for the tests that run later.
    PlayerPrefs::DeleteKey(RecalculateMassService::kActivePref);
}

}  // namespace
