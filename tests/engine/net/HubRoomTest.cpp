/*
 * Runs several RealtimeClients against an in-process NetHub and checks the room and lobby rules
 * that the two keep between them: membership, event routing, kicks, limits, secrets and content. A
 * test queues requests on the clients, pumps hub and clients so that requests and answers travel,
 * then reads what the listeners recorded. Nothing asked of the server can be checked before that
 * pump. Some tests go round the client and push raw frames through a bare transport, to send or
 * see what a client would not show.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/CustomTypes.h"
#include "engine/net/NetCodec.h"
#include "engine/net/NetHub.h"
#include "engine/net/RealtimeClient.h"
#include "engine/net/RoomError.h"
#include "engine/net/detail/Protocol.h"
#include "engine/platform/Debug.h"
#include "tests/engine/net/RecordingListener.h"

namespace {

// The listener keeps a pointer to the client and the client one to the listener, so a Peer has to
// stay where it was built. The client is declared first because the listener's constructor takes
// its address.
struct Peer {
    RealtimeClient client;
    RecordingListener listener;
    Peer(NetHub& hub, const std::string& nick) : client(hub.CreateTransport()), listener(&client) {
        client.NickName = nick;
        client.UserId = "uid-" + nick;
        client.SetListener(&listener);
    }
};

class HubRoom : public ::testing::Test {
protected:
    // The peers ask the hub for their transports while they are built, so the hub must stay the
    // first member declared.
    explicit HubRoom(RelayLimits limits = NetHub::TestLimits()) : hub(limits), a(hub, "alice"), b(hub, "bob"), c(hub, "carol") {
        Debug::SetStderrEnabled(false);
    }
    ~HubRoom() override { Debug::SetStderrEnabled(true); }

    // Covers the three fixture peers alone; a test that adds another client has to pump it through
    // the hub itself.
    void Pump(int rounds = 4) { hub.Pump({&a.client, &b.client, &c.client}, rounds); }
    void ConnectAll() {
        for (Peer* p : {&a, &b, &c}) ASSERT_TRUE(p->client.Connect("hub", "1.0"));
        Pump();
        for (Peer* p : {&a, &b, &c}) ASSERT_TRUE(p->client.IsConnectedAndReady());
    }
    // alice creates (actor 1, master), then bob (2) and carol (3) join.
    void EnterRoom(RoomOptions options = {}) {
        ConnectAll();
        ASSERT_TRUE(a.client.CreateRoom("r", options, "onlineplaylobby"));
        Pump();
        ASSERT_TRUE(b.client.JoinRoom("r", options.Secret));
        Pump();
        ASSERT_TRUE(c.client.JoinRoom("r", options.Secret));
        Pump();
        ASSERT_TRUE(a.client.InRoom() && b.client.InRoom() && c.client.InRoom());
        // Drops the notices of connecting and joining, so a test can compare the whole log from
        // here on. Tests that call ConnectAll alone still have the first "master" in theirs.
        for (Peer* p : {&a, &b, &c}) p->listener.log.clear();
    }
    // Walks the peers in the order alice, bob, carol, so after EnterRoom the result is in actor
    // order. A peer that got the code twice is listed twice, which makes a doubled delivery fail
    // the comparison.
    std::vector<int> Receivers(std::uint8_t code) {
        std::vector<int> who;
        for (Peer* p : {&a, &b, &c})
            for (const auto& e : p->listener.events)
                if (e.Code == code) who.push_back(p->client.LocalActor());
        return who;
    }

    NetHub hub;
    Peer a, b, c;
};

TEST_F(HubRoom, ActorsCountFromOneAndTheCreatorIsMaster) {
    EnterRoom();
    EXPECT_EQ(a.client.LocalActor(), 1);
    EXPECT_EQ(b.client.LocalActor(), 2);
    EXPECT_EQ(c.client.LocalActor(), 3);
    EXPECT_TRUE(a.client.IsMasterClient());
    EXPECT_EQ(c.client.MasterClientActor(), 1);
    const auto list = c.client.PlayerList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].NickName, "alice");
    EXPECT_TRUE(list[2].IsLocal);
    EXPECT_EQ(list[1].UserId, "") << "user ids are published only when the room asks";
}

TEST_F(HubRoom, RoutesByReceiverGroupAndActorList) {
    EnterRoom();
    struct Case {
        std::uint8_t code;
        RaiseEventOptions options;
        std::vector<int> want;
        const char* why;
    };
    const Case cases[] = {
        {10, {ReceiverGroup::Others, {}}, {1, 3}, "others: everyone but the sender"},
        {11, {ReceiverGroup::All, {}}, {1, 2, 3}, "all: the sender too, through the server"},
        {12, {ReceiverGroup::MasterClient, {}}, {1}, "master only"},
        {13, {ReceiverGroup::Others, {3}}, {3}, "an actor list overrides the group"},
        {14, {ReceiverGroup::Others, {2, 3, 3, 99}}, {2, 3}, "duplicates and strangers are skipped; self when listed"},
    };
    // Bob is the sender, so the groups are seen from actor 2: Others gives {1, 3}. The codes
    // differ, which lets the five events share one pump and still be told apart.
    for (const Case& k : cases) ASSERT_TRUE(b.client.RaiseEvent(k.code, NetValue(), k.options, SendMode::Reliable));
    Pump();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        EXPECT_EQ(Receivers(k.code), k.want);
    }
}

TEST_F(HubRoom, MasterClientEventsFromTheMasterComeBackInOrder) {
    EnterRoom();
    for (int i = 0; i < 5; ++i) {
        // Alice is the master, so both groups reach her: 0, 2 and 4 as MasterClient, 1 and 3 as
        // All. If one group took a shorter way back than the other, the numbers would arrive out
        // of sequence.
        const auto group = i % 2 ? ReceiverGroup::All : ReceiverGroup::MasterClient;
        ASSERT_TRUE(a.client.RaiseEvent(20, NetValue(std::int32_t(i)), {group, {}}, SendMode::Reliable));
    }
    Pump();
    ASSERT_EQ(a.listener.events.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(*a.listener.events[i].CustomData.Get<std::int32_t>(), i);
        EXPECT_EQ(a.listener.events[i].Sender, 1);
    }
}

TEST_F(HubRoom, PausedDeliveryKeepsEventsAndNoticesInOrder) {
    EnterRoom();
    b.client.SetMessageQueueRunning(false);
    a.client.RaiseEvent(1, NetValue(), {}, SendMode::Reliable);
    a.client.SetRoomProperties({{"started", NetValue(true)}});
    Pump();
    // Carol's leave and alice's second event come from different clients, so the pump between them
    // fixes the order in which the server sees them.
    c.client.LeaveRoom();
    Pump();
    a.client.RaiseEvent(2, NetValue(), {}, SendMode::Reliable);
    Pump();
    EXPECT_TRUE(b.listener.log.empty()) << "nothing is delivered while paused";
    EXPECT_TRUE(b.client.IsConnectedAndReady()) << "the link stays up";
    EXPECT_GT(b.client.queuedBytes(), 0u);
    b.client.SetMessageQueueRunning(true);
    // One round has to be enough to hand over the whole backlog once the queue runs again.
    Pump(1);
    const std::vector<std::string> want{"event 1 from 1", "props started", "player left 3", "event 2 from 1"};
    EXPECT_EQ(b.listener.log, want);
    EXPECT_EQ(b.client.queuedBytes(), 0u);
}

TEST_F(HubRoom, APausedClientPastItsByteCapDisconnectsWithItsOwnCause) {
    EnterRoom();
    b.client.PausedQueueCap = 1000;
    b.client.SetMessageQueueRunning(false);
    // The payload of 2,000 bytes is over the cap of 1,000 by itself, so one event trips it.
    a.client.RaiseEvent(1, NetValue(NetBytes(2000, 7)), {}, SendMode::Reliable);
    Pump();
    EXPECT_FALSE(b.client.IsConnected());
    EXPECT_EQ(b.listener.cause, DisconnectCause::IncomingQueueFull);
    // The first pump lets bob drop out, the second carries the news to alice, whose list goes from
    // three players to two.
    Pump();
    EXPECT_EQ(a.client.PlayerList().size(), 2u) << "the server let the player go";
}

TEST_F(HubRoom, MasterLeavingSwitchesToTheLowestActorSeenByBothNotices) {
    EnterRoom();
    a.client.LeaveRoom();
    Pump();
    for (Peer* p : {&b, &c}) {
        const std::vector<std::string> want{"player left 1", "master switched 2"};
        EXPECT_EQ(p->listener.log, want);
        // The new master must be in place before the player-left callback runs, even though the
        // log shows the switch as the later notice. A handler that asks for the master there must
        // not get the player who has just gone.
        EXPECT_EQ(p->listener.masterSeenOnLeft, 2) << "player-left already sees the new master";
    }
    EXPECT_TRUE(b.client.IsMasterClient());
    const std::vector<std::string> wantLeaver{"left", "master"};
    EXPECT_EQ(a.listener.log, wantLeaver) << "back on the master after leaving";
}

TEST_F(HubRoom, ADepartedActorNumberComesBackOnlyIfItRaisedNothing) {
    EnterRoom();
    c.client.LeaveRoom();
    Pump();
    c.client.JoinRoom("r");
    Pump();
    EXPECT_EQ(c.client.LocalActor(), 3) << "nothing in the room holds an id drawn from 3";
    // This one event uses up the number 3. From here carol leaves 3 and bob leaves 2, having
    // raised nothing, so carol gets 2 on her return; bob then finds 1 and 2 taken and 3 spent, and
    // becomes 4.
    c.client.RaiseEvent(5, NetValue(), {}, SendMode::Reliable);
    Pump();
    c.client.LeaveRoom();
    Pump();
    b.client.LeaveRoom();
    Pump();
    c.client.JoinRoom("r");
    Pump();
    EXPECT_EQ(c.client.LocalActor(), 2) << "the lowest free number that raised nothing";
    b.client.JoinRoom("r");
    Pump();
    EXPECT_EQ(b.client.LocalActor(), 4) << "3 may name views and groups still in the room";
}

TEST_F(HubRoom, TheMasterKicksAndTheTargetReportsTheKick) {
    EnterRoom();
    ASSERT_TRUE(a.client.CloseConnection(3));
    Pump();
    EXPECT_TRUE(c.listener.Has("left"));
    EXPECT_FALSE(c.listener.Has("master")) << "a kicked player is not sent back to the master";
    EXPECT_EQ(c.listener.cause, DisconnectCause::Kicked);
    EXPECT_TRUE(b.listener.Has("player left 3"));
}

TEST_F(HubRoom, AKickedPlayerDisconnectingItselfStillReadsKicked) {
    EnterRoom();
    a.client.CloseConnection(3);
    // One hub step and one Service of carol alone stop between the left notice and what follows
    // it; a full Pump would run past that moment. The kick has to be remembered across her own
    // Disconnect, or the cause would read as her choice.
    hub.Step();
    c.client.Service();  // left room arrives first; the player disconnects on it, as the error display does
    ASSERT_TRUE(c.listener.Has("left"));
    c.client.Disconnect();
    c.client.Service();
    EXPECT_EQ(c.listener.cause, DisconnectCause::Kicked);
}

// Counterpart of the kick tests: the client leaves a room and then disconnects here too, so the
// cause must come from how it left and not from the order of the calls.
TEST_F(HubRoom, LeavingByChoiceIsNotAKick) {
    EnterRoom();
    b.client.LeaveRoom();
    Pump();
    b.client.Disconnect();
    b.client.Service();
    EXPECT_EQ(b.listener.cause, DisconnectCause::DisconnectByClientLogic);
}

TEST_F(HubRoom, OnlyTheMasterKicksSetsPropertiesAndOpensTheRoom) {
    EnterRoom();
    // The client sends a kick without asking who is master, so the call returns true and the proof
    // is the unchanged room after the pump. Setting properties or closing the room is refused on
    // the spot with false.
    ASSERT_TRUE(b.client.CloseConnection(1)) << "sent: the server decides";
    Pump();
    EXPECT_TRUE(a.client.InRoom());
    EXPECT_EQ(c.client.PlayerList().size(), 3u);
    EXPECT_FALSE(b.client.SetRoomProperties({{"started", NetValue(true)}}));
    EXPECT_FALSE(b.client.SetOpen(false));
    ASSERT_TRUE(a.client.CloseConnection(1));
    Pump();
    EXPECT_TRUE(a.client.InRoom()) << "the master cannot kick itself";
}

TEST_F(HubRoom, MasterOnlyCodesFromOthersAreDroppedAtTheServer) {
    RoomOptions options;
    options.MasterOnlyEventCodes = {0, 2};
    EnterRoom(options);
    // All includes the sender, so an empty receiver list for code 0 shows that the event did not
    // come back to bob either. Code 5 is not listed and passes from anyone; code 2 is listed but
    // comes from the master.
    b.client.RaiseEvent(0, NetValue(), {ReceiverGroup::All, {}}, SendMode::Reliable);
    b.client.RaiseEvent(5, NetValue(), {ReceiverGroup::All, {}}, SendMode::Reliable);
    a.client.RaiseEvent(2, NetValue(), {ReceiverGroup::All, {}}, SendMode::Reliable);
    Pump();
    EXPECT_EQ(Receivers(0), std::vector<int>{});
    EXPECT_EQ(Receivers(5), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Receivers(2), (std::vector<int>{1, 2, 3}));
}

TEST_F(HubRoom, PropertiesReachMembersAndListedKeysReachTheLobby) {
    ConnectAll();
    // Carol stays in the lobby as the watcher for the whole test while alice and bob use the room,
    // so her listener shows just what the lobby is told.
    c.client.JoinLobby("onlineplaylobby");
    Pump();
    EXPECT_EQ(c.listener.log.back(), "rooms") << "the full list right after joined-lobby, empty here";
    RoomOptions options;
    options.MaxPlayers = 4;
    options.CustomRoomProperties = {{"mapname", NetValue("Island")}, {"started", NetValue(false)}};
    options.CustomRoomPropertiesForLobby = {"mapname"};
    a.client.CreateRoom("r", options, "onlineplaylobby");
    Pump();
    ASSERT_FALSE(c.listener.rooms.empty());
    RoomInfo info = c.listener.rooms.back();
    EXPECT_EQ(info.Name, "r");
    EXPECT_EQ(info.PlayerCount, 1);
    EXPECT_EQ(info.MaxPlayers, 4);
    EXPECT_EQ(info.CustomProperties.size(), 1u) << "only listed keys reach the lobby";
    EXPECT_EQ(info.CustomProperties.at("mapname"), NetValue("Island"));

    b.client.JoinRoom("r");
    Pump();
    EXPECT_EQ(c.listener.rooms.back().PlayerCount, 2);
    EXPECT_EQ(b.client.RoomProperties().at("started"), NetValue(false));

    // The count of updates is taken before the change, because the check is that no further update
    // arrives; the last entry alone would look the same either way.
    const auto lobbyUpdates = c.listener.rooms.size();
    a.client.SetRoomProperties({{"started", NetValue(true)}, {"ground", NetValue("g-1")}});
    Pump();
    // The keys are logged in sorted order, so ground precedes started although the call names it
    // second.
    EXPECT_TRUE(b.listener.Has("props ground started")) << "several keys in one update";
    EXPECT_EQ(b.client.RoomProperties().at("ground"), NetValue("g-1"));
    EXPECT_EQ(c.listener.rooms.size(), lobbyUpdates) << "unlisted keys do not touch the lobby";
    a.client.SetRoomProperties({{"mapname", NetValue("Desert")}});
    Pump();
    EXPECT_EQ(c.listener.rooms.back().CustomProperties.at("mapname"), NetValue("Desert"));

    a.client.SetOpen(false);
    Pump();
    EXPECT_TRUE(c.listener.rooms.back().RemovedFromList) << "closing removes the room from the lists";
    EXPECT_FALSE(b.client.IsOpen());
    a.client.SetOpen(true);
    Pump();
    EXPECT_FALSE(c.listener.rooms.back().RemovedFromList) << "reopening brings it back";
    // The room must come back with its present properties: Desert, set before closing, and not the
    // Island it was created with.
    EXPECT_EQ(c.listener.rooms.back().CustomProperties.at("mapname"), NetValue("Desert"));

    // A new lobby member gets the whole list at once.
    Peer d(hub, "dave");
    d.client.Connect("hub", "1.0");
    hub.Pump({&d.client});
    d.client.JoinLobby("onlineplaylobby");
    hub.Pump({&d.client});
    // The plus marks a listed room; a room taken off the list is logged as "r-".
    EXPECT_EQ(d.listener.log.back(), "rooms r+");
    Peer other(hub, "old");
    other.client.Connect("hub", "0.9");
    hub.Pump({&other.client});
    other.client.JoinLobby("onlineplaylobby");
    hub.Pump({&other.client});
    EXPECT_EQ(other.listener.log.back(), "rooms") << "rooms of another app version are not listed";
}

TEST_F(HubRoom, AnEmptiedRoomLeavesTheLobby) {
    ConnectAll();
    c.client.JoinLobby("L");
    a.client.CreateRoom("r", {}, "L");
    Pump();
    a.client.LeaveRoom();
    Pump();
    EXPECT_EQ(c.listener.log.back(), "rooms r-");
    // The room itself must be gone from the hub, not merely from the list.
    EXPECT_EQ(hub.roomCount(), 0);
}

TEST_F(HubRoom, StatisticsStayFresh) {
    ConnectAll();
    a.client.CreateRoom("r", {}, "");
    Pump();
    // Moving the hub's clock replaces a real wait for fresh figures. Of the three peers online,
    // alice is in the one room, which leaves two outside.
    hub.AdvanceTime(1.5);
    Pump();
    EXPECT_EQ(b.client.Statistics().PlayersOnline, 3);
    EXPECT_EQ(b.client.Statistics().Rooms, 1);
    EXPECT_EQ(b.client.Statistics().PlayersNotInRooms, 2);
    EXPECT_EQ(b.client.CloudRegion(), "hub");
}

TEST_F(HubRoom, CreateFailsOnATakenNameAndComesBackToTheMaster) {
    ConnectAll();
    a.client.CreateRoom("r", {}, "");
    Pump();
    b.client.CreateRoom("r", {}, "");
    Pump();
    // ConnectAll does not clear the logs, so the first "master" is from connecting and the second
    // is the return after the failure.
    EXPECT_EQ(b.listener.log, (std::vector<std::string>{"master", "create failed 1", "master"}));
    EXPECT_TRUE(b.client.IsConnectedAndReady());
}

class HubJoin : public HubRoom {
protected:
    HubJoin() : HubRoom(Limits()) {}
    // Static because it is called to build the argument for the base class, when no HubJoin object
    // exists yet.
    static RelayLimits Limits() {
        RelayLimits l = NetHub::TestLimits();
        l.actorLimit = 3;  // actors 1 and 2 only
        return l;
    }
};

TEST_F(HubJoin, FailuresHaveDistinctCodes) {
    ConnectAll();
    RoomOptions small;
    // The creator counts as a player, so a room for one is full from the start.
    small.MaxPlayers = 1;
    a.client.CreateRoom("full", small, "");
    Pump();
    b.client.JoinRoom("missing");
    Pump();
    EXPECT_EQ(b.listener.lastFailure, short(RoomError::RoomMissing));
    EXPECT_TRUE(b.listener.Has("master")) << "connected to master again after a failed join";
    b.client.JoinRoom("full");
    Pump();
    EXPECT_EQ(b.listener.lastFailure, short(RoomError::RoomFull));
    // Alice has to be out of the first room before she can create the next.
    a.client.LeaveRoom();
    Pump();

    RoomOptions locked;
    locked.Secret = "salt01hunter2";
    a.client.CreateRoom("locked", locked, "");
    Pump();
    b.client.JoinRoom("locked", "salt01wrong");
    Pump();
    EXPECT_EQ(b.listener.lastFailure, short(RoomError::WrongPassword));
    // The password is right this time, but the earlier miss holds the attempt back. It is kept,
    // not refused: once the clock has moved by 1 bob is in without calling JoinRoom again.
    b.client.JoinRoom("locked", "salt01hunter2");
    Pump();
    EXPECT_FALSE(b.client.InRoom()) << "a repeated try after a wrong password waits";
    hub.AdvanceTime(1.0);
    Pump();
    EXPECT_TRUE(b.client.InRoom());
    a.client.SetOpen(false);
    Pump();
    // Name and password are both right, so being closed is the one thing left to refuse her for.
    c.client.JoinRoom("locked", "salt01hunter2");
    Pump();
    EXPECT_EQ(c.listener.lastFailure, short(RoomError::RoomClosed));
    a.client.SetOpen(true);
    Pump();
    b.client.RaiseEvent(1, NetValue(), {}, SendMode::Reliable);  // so its number is not reused
    Pump();
    b.client.LeaveRoom();
    Pump();
    // Bob has gone, so the room has space, but his event spent number 2. The next number would be
    // 3, which is the actor limit, so the refusal must differ from RoomFull.
    c.client.JoinRoom("locked", "salt01hunter2");
    Pump();
    EXPECT_EQ(c.listener.lastFailure, short(RoomError::ActorsExhausted))
        << "the next actor would reach the limit of game ids";
}

TEST_F(HubJoin, ChurnKeepsTheRoomOpenAndABurstOfJoinsIsRefused) {
    ConnectAll();
    a.client.CreateRoom("r", {}, "");
    Pump();
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(b.client.JoinRoom("r"));
        Pump();
        // Bob raises nothing, so 2 is free again after each round. With a limit of 3, a single
        // number lost to churn would already fail the second round.
        ASSERT_EQ(b.client.LocalActor(), 2) << "round " << i;
        b.client.LeaveRoom();
        Pump();
        // The time between rounds lets the join allowance recover; the burst below does the same
        // joins without it.
        hub.AdvanceTime(0.5);
    }
    b.listener.log.clear();
    for (int i = 0; i < 30; ++i) {
        b.client.JoinRoom("r");
        Pump();
        b.client.LeaveRoom();
        Pump();
    }
    // Of 30 tries, 20 to 23 must be refused, so between 7 and 10 got in. The range leaves room for
    // what the sixty rounds left of the allowance.
    const auto refused = std::count(b.listener.log.begin(), b.listener.log.end(), "join failed 6");
    EXPECT_GE(refused, 20) << "a burst past the limit, with no time to refill";
    EXPECT_LE(refused, 23);
    hub.AdvanceTime(5);
    c.client.JoinRoom("r");
    Pump();
    EXPECT_TRUE(c.client.InRoom());
    EXPECT_EQ(c.client.LocalActor(), 2);
}

TEST_F(HubRoom, TheSecretAppearsInNoLobbyOrRoomData) {
    ConnectAll();
    // A raw watcher sees every byte the lobby and the room send.
    auto raw = hub.CreateTransport();
    raw->Connect("hub");
    hub.Step();
    std::vector<std::uint8_t> seen;
    // Appends the bytes of every polled frame to one buffer, so the search at the end covers
    // everything drained since the connection opened.
    auto drain = [&] {
        std::vector<TransportEvent> events;
        raw->Poll(events);
        for (auto& e : events) seen.insert(seen.end(), e.data.begin(), e.data.end());
    };
    auto frame = [](auto fill) {
        msgpack::sbuffer buffer;
        net_detail::Packer pk(buffer);
        fill(pk);
        return std::vector<std::uint8_t>(buffer.data(), buffer.data() + buffer.size());
    };
    drain();
    raw->Send(frame([](auto& pk) {
                  // The version matches that of the peers, since rooms of another version are not
                  // listed and the watcher would then see nothing of this one.
                  pk.pack_array(4), pk.pack(1), pk.pack("1.0"), pk.pack("watcher"), pk.pack("w");
              }),
              true);
    raw->Send(frame([](auto& pk) { pk.pack_array(2), pk.pack(2), pk.pack("L"); }), true);
    hub.Step();
    RoomOptions options;
    options.Secret = "salt01topsecret";
    options.CustomRoomProperties = {{"pass", NetValue(true)}};
    options.CustomRoomPropertiesForLobby = {"pass"};
    a.client.CreateRoom("r", options, "L");
    Pump();
    b.client.JoinRoom("r", "salt01topsecret");
    Pump();
    ASSERT_TRUE(b.client.InRoom());
    hub.Step();
    drain();
    const std::string secret = "salt01topsecret";
    EXPECT_EQ(std::search(seen.begin(), seen.end(), secret.begin(), secret.end()), seen.end());
    // Without any bytes the search above would pass having tested nothing.
    EXPECT_FALSE(seen.empty());
    // The lobby bytes do not show what a member is told, so bob's copy of the properties is
    // searched as well. Values that are not strings give a null pointer and pass.
    for (const auto& [k, v] : b.client.RoomProperties()) {
        const std::string* s = v.Get<std::string>();
        EXPECT_TRUE(!s || s->find("topsecret") == std::string::npos) << k;
    }
}

TEST_F(HubRoom, TheServerStampsTheSenderAndRefusesAForgedOne) {
    EnterRoom();
    b.client.RaiseEvent(30, NetValue("hi"), {}, SendMode::Reliable);
    Pump();
    ASSERT_EQ(a.listener.events.size(), 1u);
    EXPECT_EQ(a.listener.events[0].Sender, 2);

    // A hand-made raise with a sender field of its own is malformed: its client is dropped.
    auto raw = hub.CreateTransport();
    raw->Connect("hub");
    hub.Step();
    auto send = [&](auto fill) {
        msgpack::sbuffer buffer;
        net_detail::Packer pk(buffer);
        fill(pk);
        raw->Send(std::vector<std::uint8_t>(buffer.data(), buffer.data() + buffer.size()), true);
    };
    send([](auto& pk) { pk.pack_array(4), pk.pack(1), pk.pack("1.0"), pk.pack("mallory"), pk.pack("m"); });
    // The raw client has to be a member of the room before its raise; otherwise the raise could be
    // turned down for that reason and not for its form.
    send([](auto& pk) { pk.pack_array(3), pk.pack(4), pk.pack("r"), pk.pack(""); });
    hub.Step();
    const NetBytes content = NetCodec::Encode(NetValue("forged"));
    send([&](auto& pk) {
        // Seven elements: six that make up the raise, with 31 as the event code that Receivers
        // looks for, and the extra sender at the end. The array length is true, so the frame is
        // valid MessagePack and fails on its shape alone.
        pk.pack_array(7), pk.pack(6), pk.pack(0), pk.pack(31), pk.pack(0), pk.pack_array(0);
        net_detail::PackBin(pk, content.data(), content.size());
        pk.pack(1);  // "sent by actor 1"
    });
    Pump();
    EXPECT_TRUE(Receivers(31).empty());
    std::vector<TransportEvent> events;
    raw->Poll(events);
    ASSERT_FALSE(events.empty());
    // Earlier frames of the session are still in the same poll, so the last event is the one to
    // check.
    EXPECT_EQ(events.back().kind, TransportEvent::Kind::Disconnected);
    EXPECT_EQ(events.back().cause, DisconnectCause::InvalidFrame);
    EXPECT_EQ(a.client.PlayerList().size(), 3u) << "the dropped client left the room";
}

// The defaulted comparison lets the test compare a decoded Pair with the one sent.
struct Pair {
    std::int32_t id = 0;
    std::string name;
    bool operator==(const Pair&) const = default;
};

TEST_F(HubRoom, ContentKeepsEveryValueType) {
    // Registrations are static and outlast a test, so they are cleared before and after to keep
    // codes from one test out of the next.
    CustomTypes::Clear();
    ASSERT_TRUE(CustomTypes::Register<Pair>(
        82,
        [](const Pair& p) {
            // The id becomes one leading byte and the name follows: Pair{7, "root"} is 07 72 6f 6f
            // 74. Ids from 0 to 255 survive this; 300 would come back as 44.
            NetBytes b(p.name.begin(), p.name.end());
            b.insert(b.begin(), std::uint8_t(p.id));
            return b;
        },
        [](const NetBytes& b) -> std::optional<Pair> {
            // An empty payload has no id byte to read, so it is refused before b[0] is touched.
            if (b.empty()) return std::nullopt;
            return Pair{b[0], std::string(b.begin() + 1, b.end())};
        }));
    EnterRoom();
    const NetValue values[] = {
        NetValue(),
        NetValue(true),
        NetValue(std::uint8_t(5)),
        NetValue(std::int16_t(-300)),
        NetValue(std::int32_t(-7)),
        NetValue(std::int64_t(1) << 40),
        NetValue(0.1f),
        NetValue(0.1),
        NetValue("text"),
        NetValue(NetBytes{1, 2, 3}),
        NetValue(NetIntArray{1, -2, 3}),
        NetValue(NetIntArrays{{1, 2}, {}, {3}}),
        NetValue(NetStringArray{}),
        NetValue(NetStringArray{"a", "", "c"}),
        NetValue(NetArray{NetValue(std::uint8_t(2)), NetValue("g"), NetValue(NetArray{})}),
        NetValue(NetMap{{"r", NetValue(1.0f)}, {"g", NetValue()}}),  // 1.0f stays a float, not an int
        NetValue(Vector3(1.5f, -2, 3)),
        NetValue(Quaternion(0, 0.6f, 0, 0.8f)),
        NetValue(NetVector3Array{{1, 2, 3}, {4, 5, 6}}),
        NetValue(NetQuaternionArray{{0, 0, 0, 1}}),
        NetValue(*CustomTypes::Make(Pair{7, "root"})),
    };
    NetArray all(std::begin(values), std::end(values));
    b.client.RaiseEvent(40, NetValue(all), {}, SendMode::Reliable);
    Pump();
    ASSERT_EQ(a.listener.events.size(), 1u);
    const NetArray* got = a.listener.events[0].CustomData.Get<NetArray>();
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        // The index names the type held, so a byte that came back as an int fails here with a
        // plain message.
        EXPECT_EQ((*got)[i].v.index(), all[i].v.index()) << "same type";
        EXPECT_EQ((*got)[i], all[i]);
    }
    EXPECT_EQ(CustomTypes::Read<Pair>(got->back()), (Pair{7, "root"}));
    EXPECT_FALSE(NetCodec::Decode(NetCodec::Encode(NetValue(NetCustom{99, {1}}))).has_value())
        << "an unregistered custom code does not decode";
    CustomTypes::Clear();
}

TEST_F(HubRoom, UnreliableFramesMayBeLostOrReorderedWhileReliableOnesKeepOrder) {
    EnterRoom();
    // The faults start after everyone has joined. From here each number goes out once per mode, so
    // the reliable half shows what should have come and the other half what the faults did.
    hub.SetFaults({0.3, true, 42});
    for (int i = 0; i < 40; ++i) {
        a.client.RaiseEvent(3, NetValue(std::int32_t(i)), {}, SendMode::Unreliable);
        a.client.RaiseEvent(4, NetValue(std::int32_t(i)), {}, SendMode::Reliable);
    }
    Pump();
    std::vector<int> reliable, unreliable;
    for (const auto& e : b.listener.events)
        (e.Code == 4 ? reliable : unreliable).push_back(*e.CustomData.Get<std::int32_t>());
    ASSERT_EQ(reliable.size(), 40u);
    EXPECT_TRUE(std::is_sorted(reliable.begin(), reliable.end()));
    EXPECT_LT(unreliable.size(), 40u) << "some were lost";
    EXPECT_FALSE(std::is_sorted(unreliable.begin(), unreliable.end())) << "and some reordered";
}

}  // namespace

namespace {

class HubLimits : public HubRoom {
protected:
    HubLimits() : HubRoom(Limits()) {}
    static RelayLimits Limits() {
        RelayLimits l = NetHub::TestLimits();
        l.maxRooms = 1;
        // The first 15 events of the test below fit in the burst of 20, and 15 more at once do
        // not.
        l.messagesPerSecond = 10;  // a burst of 20 at most
        l.maxPropertyValueBytes = 64;
        return l;
    }
};

TEST_F(HubLimits, TheServerHoldsItsLimits) {
    ConnectAll();
    RoomOptions big;
    // The value of 100 characters is over the 64 bytes allowed, so the whole create is refused;
    // the same name without the property then works.
    big.CustomRoomProperties = {{"saveurl", NetValue(std::string(100, 'u'))}};
    a.client.CreateRoom("r", big, "");
    Pump();
    EXPECT_EQ(a.listener.lastFailure, short(RoomError::BadRequest)) << "a property over its size";
    a.client.CreateRoom("r", {}, "");
    Pump();
    b.client.CreateRoom(std::string(65, 'n'), {}, "");
    Pump();
    EXPECT_EQ(b.listener.lastFailure, short(RoomError::BadRequest)) << "a name over its length";
    // The one room allowed is already taken by "r".
    b.client.CreateRoom("second", {}, "");
    Pump();
    EXPECT_EQ(b.listener.lastFailure, short(RoomError::TooManyRooms));
    b.client.JoinRoom("r");
    Pump();
    // Connecting and the failed creates also cost messages, so time is given for the allowance to
    // fill up before the count begins.
    hub.AdvanceTime(10);
    for (int i = 0; i < 15; ++i) b.client.RaiseEvent(1, NetValue(), {}, SendMode::Unreliable);
    Pump();
    EXPECT_TRUE(b.client.IsConnected()) << "a burst within the limit";
    for (int i = 0; i < 15; ++i) b.client.RaiseEvent(1, NetValue(), {}, SendMode::Unreliable);
    Pump();
    EXPECT_EQ(b.listener.cause, DisconnectCause::MessageRateExceeded);
    EXPECT_TRUE(a.client.InRoom());
}

TEST_F(HubRoom, TheFrameCapFitsAFullChunkOfBlockData) {
    CustomTypes::Clear();
    ASSERT_TRUE(CustomTypes::Register<NetBytes>(
        77, [](const NetBytes& b) { return b; }, [](const NetBytes& b) -> std::optional<NetBytes> { return b; }));
    EnterRoom();
    // Code 49 answers with the data of every block of a chunk: 1,000 records of about 1 KB.
    NetArray blocks;
    // A thousand records of 1,000 bytes make a million bytes of payload in a single frame. The
    // fill byte wraps at 256, so record 256 holds the same bytes as record 0.
    for (int i = 0; i < 1000; ++i) blocks.push_back(NetValue(*CustomTypes::Make(NetBytes(1000, std::uint8_t(i)))));
    a.client.RaiseEvent(49, NetValue(NetArray{NetValue(7), NetValue(NetIntArray{0, 1, 0}), NetValue(blocks)}),
                        {ReceiverGroup::Others, {2}}, SendMode::Reliable);
    Pump();
    ASSERT_EQ(b.listener.events.size(), 1u);
    EXPECT_EQ(b.listener.events[0].CustomData.Get<NetArray>()->at(2).Get<NetArray>()->size(), 1000u);
    CustomTypes::Clear();
}

}  // namespace
