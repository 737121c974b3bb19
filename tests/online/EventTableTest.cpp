#include <memory>
#include <set>

#include "core/events/LiftedObjectsArgs.h"
#include "mods/RootsManager.h"
#include "core/bearings/JointData.h"
#include "engine/net/CustomTypes.h"
#include "online/replication/OnlinePlayMotionSync.h"
#include "tests/online/ReplicationScene.h"

namespace {

using M = OnlinePlayManager;

// Notes what reaches a code's processor, after the table's checks.
class Probe final : public OnlineEventProcessor {
public:
    struct Seen {
        int sender;
        NetValue content;
    };
    std::vector<Seen> seen;
    void OnEvent(uint8_t, int sender, const NetValue& content) override { seen.push_back({sender, content}); }
};

const std::set<uint8_t> kOnMaster = {46, 48, 51, 62, 63, 66, 68};
const std::set<uint8_t> kFromMaster = {47, 49, 52, 55, 60, 61, 64, 67, 72};

class EventTable : public ReplicationScene {
protected:
    Probe& ProbeOn(uint8_t code) {
        auto probe = std::make_unique<Probe>();
        Probe& p = *probe;
        manager->Processors[code] = std::move(probe);
        return p;
    }
    std::map<uint8_t, Probe*> ProbeAll(const std::set<uint8_t>& codes) {
        std::map<uint8_t, Probe*> out;
        for (uint8_t code : codes) out[code] = &ProbeOn(code);
        return out;
    }
    // A shape the root-data check passes: the online Root named is none here.
    static NetValue Content(uint8_t code) {
        if (code == M::MasterSendRootDataEvent)
            return NetValue(NetArray{false, NetValue(), Vector3(), Vector3(), Quaternion::identity, int32_t{0},
                                     int32_t{0}, int32_t{1}, int32_t{77777}, NewGuid(), int32_t{0}, Vector3(),
                                     Quaternion::identity});
        return NetValue(NetArray{int32_t{1}});
    }
};

TEST_F(EventTable, OnlyTheUnusedCodeAndThoseAboveTheTableAreIgnored) {
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const bool ignored = dynamic_cast<IgnoredEventHandler*>(manager->Processors[code].get()) != nullptr;
        EXPECT_EQ(ignored, code == 53 || code > 72);
    }
}

// The game is a guest: the master's answers count from the master only, and requests that only the
// master answers reach nobody's processor here.
TEST_F(EventTable, AGuestHeedsTheMastersAnswersFromTheMasterAlone) {
    std::set<uint8_t> all = kOnMaster;
    all.insert(kFromMaster.begin(), kFromMaster.end());
    const auto probes = ProbeAll(all);
    for (uint8_t code : all) SendToGame(g, code, Content(code));
    for (uint8_t code : kOnMaster) SendToGame(m, code, Content(code));
    for (uint8_t code : all) EXPECT_TRUE(probes.at(code)->seen.empty()) << int(code);
    for (uint8_t code : kFromMaster) SendToGame(m, code, Content(code));
    for (uint8_t code : kFromMaster) EXPECT_EQ(probes.at(code)->seen.size(), 1u) << int(code);
}

TEST_F(EventTable, TheMasterAnswersRequestsAndHeedsNoGuestsAnswers) {
    m.client.LeaveRoom();
    Pump();
    ASSERT_TRUE(manager->IsMasterClient());
    std::set<uint8_t> all = kOnMaster;
    all.insert(kFromMaster.begin(), kFromMaster.end());
    const auto probes = ProbeAll(all);
    for (uint8_t code : all) SendToGame(g, code, Content(code));
    for (uint8_t code : kOnMaster) EXPECT_EQ(probes.at(code)->seen.size(), 1u) << int(code);
    for (uint8_t code : kFromMaster) EXPECT_TRUE(probes.at(code)->seen.empty()) << int(code);
}

// A character speaks for its own actor, or the master for anyone; a model the catalogue lacks is
// shown as the default character.
TEST_F(EventTable, ACharacterAnnouncementCountsFromItsActorOrTheMaster) {
    Probe& probe = ProbeOn(M::CreateCharacterEvent);
    const auto announce = [](int32_t actor, const char* model) {
        return NetValue(NetArray{actor, model, int32_t{1001}, int32_t{1002}, "nick", Vector3(), false, ""});
    };
    SendToGame(g, M::CreateCharacterEvent, announce(kMaster, "man-construction-worker"));
    EXPECT_TRUE(probe.seen.empty()) << "the guest spoke for the master";
    SendToGame(g, M::CreateCharacterEvent, announce(kGuest, "../../mods/evil"));
    SendToGame(m, M::CreateCharacterEvent, announce(kGuest, "man-construction-worker"));
    ASSERT_EQ(probe.seen.size(), 2u);
    const NetArray& first = *probe.seen[0].content.Get<NetArray>();
    EXPECT_EQ(first[1], NetValue("man-construction-worker"));
    EXPECT_EQ(probe.seen[1].sender, kMaster);
}

// The ground group is the master's: a guest's claim on group 0 reaches no processor, and the game
// as a guest never claims it either; any other group changes hands as asked.
TEST_F(EventTable, OnlyTheMasterTakesTheGroundGroup) {
    Probe& probe = ProbeOn(M::TakeOwnershipEvent);
    SendToGame(g, M::TakeOwnershipEvent, NetValue(int32_t{0}));
    EXPECT_TRUE(probe.seen.empty()) << "a guest took the ground";
    SendToGame(g, M::TakeOwnershipEvent, NetValue(int32_t{5}));
    SendToGame(m, M::TakeOwnershipEvent, NetValue(int32_t{0}));
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen[0].sender, kGuest);
    EXPECT_EQ(probe.seen[1].sender, kMaster);

    const int before = Count(m, M::TakeOwnershipEvent);
    manager->TakeOwnership(0);
    Pump(2);
    EXPECT_EQ(Count(m, M::TakeOwnershipEvent), before) << "nothing announced";
    EXPECT_EQ(groups->GetGroup(0)->GetOwnerActor(), kMaster);
}

// A deletion of lifted Roots takes only what the sender announced as lifted and still holds; never
// the ground. The raiser's own request comes back to it.
TEST_F(EventTable, LiftedRootsAreDeletedOnlyAsTheirLifterAnnounced) {
    Probe& probe = ProbeOn(M::DeleteLiftedObjectsEvent);
    const std::string lifted = NewGuid(), other = NewGuid(), groundGuid = ground->GUID.ToString();
    ASSERT_EQ(RootsManager::Instance()->GetRoot(groundGuid), ground);
    const auto list = [](std::vector<std::string> guids) {
        return NetValue(NetArray{NetStringArray(std::move(guids))});
    };

    // Announced and deleted in one service step: the lift counts from its arrival, not its 0.1 s delay.
    RaiseEventOptions toGame;
    toGame.TargetActors = {kGame};
    g.client.RaiseEvent(M::LiftedObjectsEvent, list({lifted}), toGame, SendMode::Reliable);
    g.client.RaiseEvent(M::DeleteLiftedObjectsEvent, list({lifted, other, groundGuid}), toGame, SendMode::Reliable);
    Pump(2);
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0].content, list({lifted}));

    SendToGame(m, M::DeleteLiftedObjectsEvent, list({other}));
    SendToGame(g, M::LiftedObjectsEvent, list({other}));
    SendToGame(g, M::ReleasedObjectsEvent, list({other}));
    SendToGame(g, M::DeleteLiftedObjectsEvent, list({other}));
    EXPECT_EQ(probe.seen.size(), 1u) << "not announced by that sender, or released since";

    LiftedObjectsArgs own;
    own.RootGuids = {other, groundGuid};
    EventBus::DispatchEvent("DeleteLiftedObjectSend", own);
    Pump(2);
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen[1].sender, kGame);
    EXPECT_EQ(probe.seen[1].content, list({other})) << "the ground is never deleted";
    EXPECT_EQ(Count(g, M::DeleteLiftedObjectsEvent), 1);
}

TEST_F(EventTable, ChatAndBufferClearsReachTheRaiserToo) {
    Probe& chat = ProbeOn(M::ChatMessageEvent);
    Probe& clear = ProbeOn(M::RpcClearBufferEvent);
    ChatMessageArgs message;
    message.Nickname = "game";
    message.Message = "hello";
    EventBus::DispatchEvent("OnlinePlayMessageSend", message);
    auto* sync = ground->gameObject()->AddComponent<OnlinePlayMotionSync>();
    sync->OpRoot = ground->OnlinePlayRoot.get();
    sync->clearBuffer();
    Pump(2);
    ASSERT_EQ(chat.seen.size(), 1u);
    EXPECT_EQ(chat.seen[0].sender, kGame);
    ASSERT_EQ(clear.seen.size(), 1u);
    EXPECT_EQ(clear.seen[0].content, NetValue(int32_t{0}));
    EXPECT_EQ(Count(g, M::ChatMessageEvent), 1);
    EXPECT_EQ(Count(g, M::RpcClearBufferEvent), 1);
}

// Root data for a Root whose delete is under way, or whose pose cannot be applied, is dropped whole;
// the next check asks again. A joint the processor can't use is its own affair (skipped, the rest applies).
TEST_F(EventTable, RootDataForABusyRootOrWithABadPoseIsDropped) {
    Probe& probe = ProbeOn(M::MasterSendRootDataEvent);
    const auto data = [&](NetValue withJoint, NetValue joint, Vector3 position, int32_t id) {
        return NetValue(NetArray{withJoint, joint, Vector3(), position, Quaternion::identity, int32_t{0}, int32_t{0},
                                 int32_t{1}, id, ground->GUID.ToString(), int32_t{0}, Vector3(), Quaternion::identity});
    };
    ground->IsSeparating = true;
    SendToGame(m, M::MasterSendRootDataEvent, data(false, NetValue(), Vector3(), 0));
    ground->IsSeparating = false;
    SendToGame(m, M::MasterSendRootDataEvent,
               data(false, NetValue(), Vector3(std::numeric_limits<float>::infinity(), 0, 0), 0));
    SendToGame(m, M::MasterSendRootDataEvent, data(true, NetValue(int32_t{7}), Vector3(), 0));
    EXPECT_TRUE(probe.seen.empty());
    JointData offItem;
    offItem.Type = 0;
    offItem.MultiblockGuid = Build(ItemType::WoodBlock, {40, 0, 40})->GUID.ToString();
    offItem.BlockIndex = 3;
    SendToGame(m, M::MasterSendRootDataEvent, data(true, *CustomTypes::Make(offItem), Vector3(), 0));
    EXPECT_EQ(probe.seen.size(), 1u) << "a joint naming a cell the item lacks reaches the processor, which skips it";
}

}  // namespace
