/*
 * Exercises the online session end to end inside one process: a game client driven by its state
 * machine, raw clients beside it, and a hub and an HTTP fake that stand in for the network. Tests
 * push input in through EventBus events, ChangeState or Receive, then look at the current state,
 * at the bus events that came out, or at what a raw client received. Network effects appear after
 * Pump and upload answers after MainThreadQueue::Drain, so whether an assertion stands before or
 * after such a call is part of what it checks. Much of the wiring is static and outlives a single
 * test, which is why SetUp installs it and TearDown takes it down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "core/EventBus.h"
#include "core/events/ButtonEmissionPaintedEventArgs.h"
#include "core/events/CarInputEventArgs.h"
#include "core/events/ControllerSetupArgs.h"
#include "core/events/DecorationPaintedEventArgs.h"
#include "core/events/LiftedObjectsArgs.h"
#include "core/events/MultiBlockPlacedEventArgs.h"
#include "core/events/PaintEventArgs.h"
#include "core/events/PaintablePaintedEventArgs.h"
#include "core/events/PaintedEventArgs.h"
#include "core/events/PainterEventArgs.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/paint/Paintable.h"
#include "core/paint/StandardPainter.h"
#include "engine/platform/Application.h"
#include "engine/render/Animator.h"
#include "saves/SaveManager.h"
#include "engine/net/NetworkView.h"
#include "player/character/LocalPlayerCreatedEventArgs.h"
#include "core/events/StringEventArgs.h"
#include "engine/net/NetHub.h"
#include "engine/net/RealtimeClient.h"
#include "engine/net/RoomError.h"
#include "engine/platform/Debug.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/web/FakeHttp.h"
#include "online/replication/OnlineReplication.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlineModsTabEventArgs.h"
#include "online/session/OnlinePlayFront.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/OnlineSettings.h"
#include "online/session/PasswordHasher.h"
#include "online/session/RoomProperties.h"
#include "core/util/TextHash.h"
#include "online/session/WebUploadHelper.h"
#include "online/session/states/OnlinePlayUploadSaveState.h"
#include "online/session/states/PreRoomStates.h"
#include "core/components/OnlinePlayRoot.h"
#include "online/replication/OnlinePlayPlayersManager.h"
#include "player/characters/CharacterTools.h"
#include "tests/engine/net/RecordingListener.h"
#include "tests/online/HubSession.h"

namespace fs = std::filesystem;

namespace {

// One game client (the manager, stepped by the engine) and raw hub clients.
class Session : public ::testing::Test {
protected:
    // The hub and the HTTP fake are installed before the manager exists, and so is the panel
    // listener, so no panel that the manager activates from its creation on can be missed. The
    // static Http pointer refers to a member of this fixture and must not outlive it.
    void SetUp() override {
        StartHubSession(hub);
        WebUploadHelper::Http = &http;
        subs.push_back(EventBus::AddListener("OnlineModsCanvasActivatePanel", [this](const EventArgs& e) {
            panels.push_back(e.As<OnlineModsTabEventArgs>()->Name);
        }));
        GameObject::Create("Roots")->AddComponent<OnlinePlayRootsManager>();
        manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
    }
    // The subscriptions go first because their callbacks capture the fixture and, in several
    // tests, locals of a test body that has already ended: nothing dispatched during the engine
    // reset may reach them. The queue is cleared so that work left by one test does not run in the
    // next, and the statics are put back because the tests of one process share them.
    void TearDown() override {
        subs.clear();
        Engine::Reset();
        MainThreadQueue::Clear();
        OnlinePlayManager::TransportFactory = nullptr;
        WebUploadHelper::Http = nullptr;
        OnlineSettings::ServiceAddress = "127.0.0.1:5055";
        Debug::SetStderrEnabled(true);
    }

    // Steps the fixture's hub for a number of rounds. Nothing asked of the network is answered
    // before this runs, and a test passes the raw clients that should take part in the exchange.
    void Pump(std::initializer_list<RawPeer*> raws = {}, int rounds = 6) { PumpHub(hub, raws, rounds); }
    // The callback keeps the pointer and not a copy of the text, so the name must live as long as
    // the subscription. String literals do.
    void Track(const char* event) {
        subs.push_back(EventBus::AddListener(event, [this, event](const EventArgs&) { seen.push_back(event); }));
    }
    bool Saw(const std::string& event) const { return std::find(seen.begin(), seen.end(), event) != seen.end(); }

    // Raw peer `p` connects and joins the hosted room "r".
    void JoinRaw(RawPeer& p) {
        // Connecting and joining each need their own pump, as the join is asked on a connection
        // that must already stand. No secret is passed, so this suits a room hosted without a
        // password.
        p.client.Connect("hub", "1.0");
        Pump({&p});
        p.client.JoinRoom("r");
        Pump({&p});
        // A fatal assertion ends this helper and not the test that called it, so callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE to stop there too.
        ASSERT_TRUE(p.client.InRoom());
    }
    // Connected and in the lobby.
    void ToLobby() {
        // Expects a manager that is not connected yet: a Connect on a connected one disconnects
        // it, and the assertion below would fail.
        manager->Connect("tester");
        Pump();
        ASSERT_EQ(manager->CurrentState, OnlinePlayState::ConnectedToLobby);
    }
    // The manager hosts room "r" (actor 1).
    void HostRoom(bool password = false) {
        ToLobby();
        // The process id in the name keeps test processes that run at the same time from writing
        // or removing each other's file.
        const fs::path save = fs::temp_directory_path() / ("session-test-" + std::to_string(getpid()) + ".json");
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the upload reads it.
        std::ofstream(save) << "{}";
        // Must be set before the event below, because the request is posted while that event is
        // being dispatched.
        http.SetResponse(HttpMethod::Post, OnlineSettings::UploadAddress, {200, R"({"url":"http://127.0.0.1:8080/s/1"})", {}, ""});
        CreateRoomEventArgs record;
        record.Name = "r";
        record.MaxPlayers = 4;
        record.UsePassword = password;
        // Filled in even for an open room: UsePassword decides whether it counts, not whether the
        // text is empty.
        record.Password = "abc";
        record.SavePath = save.string();
        record.MapName = "Island";
        EventBus::DispatchEvent("OnlinePlayCreateAndJoinRoom", record);
        // The dispatch has entered the upload state and the answer still waits in the main thread
        // queue, so the state cannot have moved on yet.
        ASSERT_EQ(manager->CurrentState, OnlinePlayState::UploadingSave);
        // Draining delivers the upload's answer, which starts the creation of the room; the pump
        // then carries that through the hub. In the opposite order the creation would be asked
        // only after the pump had run.
        MainThreadQueue::Drain();
        Pump();
        // Removed ahead of the last assertion, so a failure there does not leave the file behind.
        fs::remove(save);
        ASSERT_EQ(manager->CurrentState, OnlinePlayState::CreatedRoom);
    }

    // The room's game runs: the world's events go out from now on.
    void StartGame() { manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None()); }

    NetHub hub;
    FakeHttp http;
    // A borrowed pointer: the component belongs to its GameObject and dies with it. A test that
    // ends online play has to null it.
    OnlinePlayManager* manager = nullptr;
    std::vector<Subscription> subs;
    // Both grow in dispatch order, panels from the listener made in SetUp and seen from those made
    // by Track. They are compared as whole vectors, so a test clears them first when earlier steps
    // have added entries.
    std::vector<std::string> panels, seen;
};

TEST_F(Session, ConnectsThroughTheStatesToTheLobbyShowingEachPanel) {
    ToLobby();
    // Comparing the whole list also shows that no other panel came up on the way and that neither
    // of these two was shown twice.
    EXPECT_EQ(panels, (std::vector<std::string>{"onlineplayConnecting", "onlineplayListOfRooms"}));
    EXPECT_EQ(EventBus::ListenerCount("OnlinePlayConnecgtedToLobby"), 0u) << "the lobby-join state left";
    // A second connect while connected disconnects instead of connecting twice.
    manager->Connect("tester");
    // Checked without a pump: the state changes within the call itself.
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::NotConnected);
}

// Each row puts the manager straight into `from` with ChangeState, without a real room, and
// dispatches one event. The first row, for example, enters CreatedRoom, expects the panel list to
// be exactly onlineplayRoomPanel, dispatches OnlinePlayExitClicked and expects ConnectedToLobby
// after the pump.
TEST_F(Session, TheStatesSwitchOnTheirEventsShowingTheirPanels) {
    using S = OnlinePlayState;
    struct Case {
        S from;
        const char* event;
        std::optional<S> to;  // none: online play ends
        const char* panel;    // shown on entering `from`, or none
    };
    // Order matters a little: a row without a target state destroys the manager, so the row after
    // it pays for building and connecting a new one. Such rows stand at the end.
    const Case cases[] = {
        {S::CreatedRoom, "OnlinePlayExitClicked", S::ConnectedToLobby, "onlineplayRoomPanel"},
        {S::CreatedRoom, "OnlinePlayDownloadStartedReceived", S::DownloadingMap, "onlineplayRoomPanel"},
        {S::JoinedRoom, "OnlinePlayExitClicked", S::ConnectedToLobby, "onlineplayRoomPanel"},
        {S::JoinedRoom, "LocalPlayerLeftRoom", S::ConnectedToLobby, "onlineplayRoomPanel"},
        {S::JoinedRoom, "MasterClientSwitched", S::ConnectedToLobby, "onlineplayRoomPanel"},
        {S::JoinedRoom, "OnlinePlayDownloadStartedReceived", S::DownloadingMap, "onlineplayRoomPanel"},
        {S::DownloadingMap, "SaveLoaded", S::SaveLoaded, nullptr},
        {S::SaveLoaded, "OnlinePlayGameStartedReceived", S::GameStarted, nullptr},
        {S::ConnectedToLobby, "OnlinePlayExitClicked", std::nullopt, "onlineplayListOfRooms"},
        {S::DownloadingMap, "OnlinePlayExitClicked", std::nullopt, nullptr},
    };
    int closed = 0;
    subs.push_back(EventBus::AddListener("CloseOnlineModsCanvas", [&](const EventArgs&) { ++closed; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OnlinePlayStateName(c.from)) + " on " + c.event);
        // Reached by the last row, since the one before it has ended online play. The new manager
        // gets a frame before it is used.
        if (!OnlinePlayManager::Instance()) {
            manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
            Engine::Step(0.02f);
        }
        // Runs for the first row and after a rebuild. The other rows start in the lobby, because
        // the end of the loop puts the manager back there, and connecting again would disconnect
        // it.
        if (manager->CurrentState != S::ConnectedToLobby) ToLobby();
        // Drops the panels shown while connecting and by the previous row, so that what remains
        // comes from entering `from`.
        panels.clear();
        // For the row that starts in the lobby this re-enters the current state, which shows its
        // panel once more.
        manager->ChangeState(c.from, EventArgs::None());
        if (c.panel) {
            EXPECT_EQ(panels, std::vector<std::string>{c.panel});
        }
        // The counter runs on over all rows, so a row compares against its value just before the
        // event.
        const int closedBefore = closed;
        EventBus::DispatchEvent(c.event);
        Pump();
        if (c.to) {
            ASSERT_EQ(OnlinePlayManager::Instance(), manager);
            EXPECT_EQ(manager->CurrentState, *c.to);
            // Sets the client's message queue running whatever the states of this row left it at,
            // so that traffic is handled again in the rows that follow.
            if (manager->Client()) manager->Client()->SetMessageQueueRunning(true);
        } else {
            EXPECT_EQ(OnlinePlayManager::Instance(), nullptr) << "the session is gone";
            EXPECT_EQ(closed, closedBefore + 1);
            // The component has been destroyed, so the pointer would dangle. Null also makes the
            // check below skip its ChangeState, and the next row then builds a new manager.
            manager = nullptr;
        }
        // Brings rows that ended elsewhere, such as in DownloadingMap or GameStarted, back to the
        // common starting point.
        if (manager && manager->CurrentState != S::ConnectedToLobby)
            manager->ChangeState(S::ConnectedToLobby, EventArgs::None());
    }
}

TEST_F(Session, ASecondManagerDestroysItselfAndTheFirstKeepsItsState) {
    ToLobby();
    GameObject::Create("Another")->AddComponent<OnlinePlayManager>();
    Engine::Step(0.02f);
    // The first manager still answers for the singleton, so the newcomer has neither taken the
    // place nor emptied it on its way out.
    EXPECT_EQ(OnlinePlayManager::Instance(), manager);
    EXPECT_EQ(GameObject::Find("Another"), nullptr) << "destroyed at the end of the frame";
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::ConnectedToLobby);
}

// There is no pump between Connect and the check: with no address to reach, the failure has to be
// reported on the bus before Connect returns. TearDown restores the address for the tests that
// follow.
TEST_F(Session, AnEmptyServiceAddressFailsWithACause) {
    OnlineSettings::ServiceAddress = "";
    std::string cause;
    subs.push_back(EventBus::AddListener("OnlinePlayDisconnected", [&](const EventArgs& e) {
        cause = e.As<OnlinePlayStringArgs>()->Text;
    }));
    manager->Connect("tester");
    EXPECT_EQ(cause, "ExceptionOnConnect");
}

// Re-entering the same state three times must leave the one listener that the first entry made, as
// each change removes it on exit and adds it on entry. If a change to the same state skipped the
// exit but still entered, the count would be 4.
TEST_F(Session, ChangeStateAlwaysExitsAndEntersSoListenersNeverPileUp) {
    ToLobby();
    for (int i = 0; i < 3; ++i) manager->ChangeState(OnlinePlayState::ConnectedToLobby, EventArgs::None());
    EXPECT_EQ(EventBus::ListenerCount("OnlinePlayJoinRoom"), 1u);
    manager->ChangeState(OnlinePlayState::NotConnected, EventArgs::None());
    EXPECT_EQ(EventBus::ListenerCount("OnlinePlayJoinRoom"), 0u);
}

TEST_F(Session, AFailedJoinIsHandledByTheJoiningStateAndReturnsThroughTheLobby) {
    ToLobby();
    std::vector<std::string> errors;
    subs.push_back(EventBus::AddListener("NewErrorMessage", [&](const EventArgs& e) {
        errors.push_back(e.As<StringEventArgs>()->Text);
    }));
    RoomSelectedArgs room;
    room.RoomName = "missing";
    EventBus::DispatchEvent("OnlinePlayJoinRoom", room);
    // The hub has had no chance to answer here, so the joining state is in place, with its
    // listeners, by the time the refusal arrives in the pump.
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::JoiningRoom) << "entered before the join is asked";
    Pump();
    // Exactly one message: a failure handled by two states would be reported twice.
    ASSERT_EQ(errors.size(), 1u);
    // rfind from position 0 can match at the start alone, so this is a test for the prefix. The
    // rest of the message is left open.
    EXPECT_EQ(errors[0].rfind("join room failed ", 0), 0u);
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::ConnectedToLobby);
}

TEST_F(Session, AHostedRoomListsItsPropertiesWithoutThePasswordHashAndTheServerChecksTheSecret) {
    // Hosts with the password "abc", which the attempts at the end of this test are measured
    // against.
    HostRoom(true);
    EXPECT_TRUE(manager->IsMasterClient());
    const NetMap& props = manager->Client()->RoomProperties();
    EXPECT_EQ(props.at("op"), NetValue(int32_t{1}));
    EXPECT_EQ(props.at("started"), NetValue(false));
    // The room tells others that a password exists and nothing about it; the check of the text
    // itself is left to the server.
    EXPECT_EQ(props.at("pass"), NetValue(true));
    EXPECT_EQ(props.at("saveurl"), NetValue("http://127.0.0.1:8080/s/1"));
    EXPECT_EQ(props.at("creator"), NetValue("tester"));
    EXPECT_FALSE(props.contains("hash"));

    // A raw client has no game code between it and the hub, so what it holds is what a peer in the
    // lobby really receives.
    RawPeer guest(hub, "guest");
    guest.client.Connect("hub", "1.0");
    Pump({&guest});
    guest.client.JoinLobby("onlineplaylobby");
    Pump({&guest});
    ASSERT_FALSE(guest.listener.rooms.empty());
    const RoomInfo& listed = guest.listener.rooms.back();
    // "started" is set on the room, as checked above, yet missing here: a room property reaches
    // the lobby list only if it is published there, as "mapname" is.
    EXPECT_FALSE(listed.CustomProperties.contains("started"));
    EXPECT_FALSE(listed.CustomProperties.contains("hash"));
    EXPECT_TRUE(listed.CustomProperties.contains("mapname"));

    // Differs from the right password in its last letter, so the request is well formed and fails
    // on the secret alone.
    guest.client.JoinRoom("r", RoomProperties::Secret("abd"));
    Pump({&guest});
    EXPECT_FALSE(guest.client.InRoom()) << "a wrong password is refused by the server";
    // The second join is asked while the delay still holds, and the clock is moved afterwards, so
    // the held answer is due by the time of the pump.
    guest.client.JoinRoom("r", RoomProperties::Secret("abc"));
    hub.AdvanceTime(10);  // past the server's delay after a wrong password
    Pump({&guest});
    EXPECT_TRUE(guest.client.InRoom());
}

TEST_F(Session, TheCreatedRoomLetsOnlyTheMasterRaiseTheMastersCodes) {
    // The list is spelled out so that a code which enters or leaves it has to be changed here on
    // purpose.
    EXPECT_EQ(OnlinePlayManager::MasterOnlyCodes(),
              (std::vector<uint8_t>{0, 2, 45, 47, 49, 52, 55, 61, 64, 67, 72}));
    HostRoom();
    RawPeer b(hub, "b"), c(hub, "c");
    // With the host these make three players, within the four that HostRoom allows.
    for (RawPeer* g : {&b, &c}) {
        g->client.Connect("hub", "1.0");
        Pump({&b, &c});
        g->client.JoinRoom("r");
        Pump({&b, &c});
        ASSERT_TRUE(g->client.InRoom());
    }
    // b is an ordinary player and raises each of the eleven codes of the master. The chat follows
    // as the twelfth event, so its arrival shows that the earlier ones were dropped and are not
    // merely late.
    for (uint8_t code : OnlinePlayManager::MasterOnlyCodes())
        b.client.RaiseEvent(code, NetValue(), {ReceiverGroup::All, {}}, SendMode::Reliable);
    b.client.RaiseEvent(OnlinePlayManager::ChatMessageEvent, NetValue(NetArray{"b", "hi"}), {ReceiverGroup::All, {}},
                        SendMode::Reliable);
    Pump({&b, &c});
    // Looked at from c, which raised nothing itself: one event out of twelve gets through.
    ASSERT_EQ(c.listener.events.size(), 1u) << "the server drops them; the chat passes";
    EXPECT_EQ(c.listener.events[0].Code, OnlinePlayManager::ChatMessageEvent);

    // A player's request for the groups is answered to that player alone.
    GameObject::Create("Groups")->AddComponent<GroupsManager>();
    // b's list is not cleared, which is why its answer is read from the back, while c's list must
    // start empty for the last check to mean anything.
    c.listener.events.clear();
    b.client.RaiseEvent(OnlinePlayManager::ClientAsksForGroupsInfoEvent, NetValue(NetArray{}),
                        {ReceiverGroup::MasterClient, {}}, SendMode::Reliable);
    Pump({&b, &c});
    ASSERT_FALSE(b.listener.events.empty());
    EXPECT_EQ(b.listener.events.back().Code, OnlinePlayManager::MasterSendsGroupsInfoEvent);
    // Without groups the snapshot shrinks to a single element, the number 0.
    EXPECT_EQ(b.listener.events.back().CustomData, NetValue(NetArray{NetValue(int32_t{0})})) << "no groups";
    EXPECT_TRUE(c.listener.events.empty());
}

TEST_F(Session, StartClosesTheRoomAndMovesTheCreatorToTheDownload) {
    HostRoom();
    EventBus::DispatchEvent("OnlinePlayGameStartClicked");
    // The click does not change the state by itself. The start event travels to the hub and back,
    // and the creator moves on when it is received, the same way as the other players.
    Pump();
    EXPECT_FALSE(manager->Client()->IsOpen());
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::DownloadingMap) << "code 0 came back from the master";
}

// Receive is called directly and the hub is bypassed, so the client's own checks are tested apart
// from the server's filter for the master's codes.
TEST_F(Session, ReceivedEventsAreCheckedForSenderAndShape) {
    HostRoom();  // actor 1, master
    // These five are the events being watched. A row without an effect therefore means that none
    // of them was dispatched.
    for (const char* e : {"OnlinePlayDownloadStartedReceived", "OnlinePlayGameStartedReceived",
                          "OnlinePlaySaveLoadedReceived", "OnlinePlayChangeOwner", "OnlinePlayCheckReceived"})
        Track(e);
    struct Case {
        uint8_t code;
        int sender;
        NetValue content;
        const char* effect;  // the bus event expected, or none
    };
    // Most rows come in pairs that differ in one respect. Code 0 from actor 2 is ignored and the
    // same content from actor 1, the master, is accepted; code 9 refuses the text "7" and takes
    // the integer 7. Code 13 is tried without an array, with a bad GUID and with an element short,
    // code 65 with a NaN in a vector. Code 45 needs the master, four elements, and a first array
    // that is empty or holds custom values of type 82: an integer or a custom value of type 77
    // inside it is refused.
    const Case cases[] = {
        {0, 2, NetValue(), nullptr},
        {2, 3, NetValue(), nullptr},
        {0, 1, NetValue(), "OnlinePlayDownloadStartedReceived"},
        {2, 1, NetValue(), "OnlinePlayGameStartedReceived"},
        {1, 2, NetValue(), "OnlinePlaySaveLoadedReceived"},
        {9, 2, NetValue("7"), nullptr},
        {9, 2, NetValue(int32_t{7}), "OnlinePlayChangeOwner"},
        {53, 2, NetValue(NetArray{}), nullptr},
        {73, 2, NetValue(int32_t{1}), nullptr},
        {255, 2, NetValue("x"), nullptr},
        {13, 2, NetValue(int32_t{1}), nullptr},
        {13, 2, NetValue(NetArray{"not-a-guid", true}), nullptr},
        {13, 2, NetValue(NetArray{"3f2504e0-4f89-11d3-9a0c-0305e82c3301"}), nullptr},
        {65, 2, NetValue(NetArray{int32_t{5}, Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0), Vector3()}),
         nullptr},
        {45, 2, NetValue(NetArray{NetArray{}, int32_t{1}, int32_t{2}, int32_t{3}}), nullptr},  // a forged check
        {45, 1, NetValue(NetArray{NetArray{}, int32_t{1}, int32_t{2}, int32_t{3}}), "OnlinePlayCheckReceived"},
        {45, 1, NetValue(NetArray{NetArray{NetCustom{82, {1, 2}}}, int32_t{1}, int32_t{2}, int32_t{3}}),
         "OnlinePlayCheckReceived"},
        {45, 1, NetValue(NetArray{NetArray{NetValue(int32_t{4})}, int32_t{1}, int32_t{2}, int32_t{3}}), nullptr},
        {45, 1, NetValue(NetArray{NetArray{NetCustom{77, {}}}, int32_t{1}, int32_t{2}, int32_t{3}}), nullptr},
        {45, 1, NetValue(NetArray{NetArray{}, int32_t{1}, int32_t{2}}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " from " + std::to_string(c.sender));
        seen.clear();
        manager->Receive(c.code, c.sender, c.content);
        // The whole list is compared, so a second dispatch of the right event would fail as well.
        if (c.effect) EXPECT_EQ(seen, std::vector<std::string>{c.effect});
        else EXPECT_TRUE(seen.empty());
    }
}

TEST_F(Session, ToolEventsReachTheSendersCharacterOnly) {
    OnlinePlayPlayersManager* players = GameObject::Create("Players")->AddComponent<OnlinePlayPlayersManager>();
    GameObject* remote = GameObject::Create("Remote2");
    // The tools sit on a child of the character's object, so the handler has to search below the
    // object registered for the actor.
    CharacterTools* tools = GameObject::Create("Tools", remote->transform())->AddComponent<CharacterTools>();
    players->SetRemotePlayer(2, remote);
    // The two refused messages come first, while the hand is still empty. The last one repeats the
    // content of the first with the sender changed from 3 to 2, so the sender alone makes the
    // difference.
    manager->Receive(41, 3, NetValue(NetArray{int32_t(ItemType::Hammer)}));
    EXPECT_EQ(tools->CurrentType, ItemType::Nothing) << "actor 3 has no character here";
    manager->Receive(41, 2, NetValue(NetArray{int32_t{100000}}));
    EXPECT_EQ(tools->CurrentType, ItemType::Nothing) << "no such item kind";
    manager->Receive(41, 2, NetValue(NetArray{int32_t(ItemType::Hammer)}));
    EXPECT_EQ(tools->CurrentType, ItemType::Hammer);
}

TEST_F(Session, TheBusTableSendsEachRowToItsReceiversAsTheTableSays) {
    const auto& rows = OnlinePlayManager::BusTable();
    // A fixed count makes a row added or lost show up here, after which the expectations in the
    // loop should be gone through for it.
    EXPECT_EQ(rows.size(), 48u);
    EXPECT_EQ(EventBus::ListenerCount("OnlinePlayChangeState"), 1u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Event);
        // The exceptions are listed by code and each row is compared in both directions: a row
        // that turns unreliable fails just as one of these three turning reliable does. The two
        // checks below work the same way.
        const bool unreliable = row.Code == 43 || row.Code == 44 || row.Code == 69;
        EXPECT_EQ(row.Mode == SendMode::Unreliable, unreliable);
        const bool toAll = row.Code == 34 || row.Code == 37;
        EXPECT_EQ(row.To == ReceiverGroup::All, toAll);
        EXPECT_EQ(row.MasterOnly, row.Code == 55);
    }

    HostRoom();
    RawPeer guest(hub, "guest");
    ASSERT_NO_FATAL_FAILURE(JoinRaw(guest));
    // Needed before the dispatches below, since events of the world are not sent until the game
    // has started.
    StartGame();

    std::vector<int> localActors;
    subs.push_back(EventBus::AddListener("RemotePlayerLiftedObject", [&](const EventArgs& e) {
        localActors.push_back(e.As<LiftedObjectsArgs>()->Actor);
    }));
    LiftedObjectsArgs lifted;
    lifted.RootGuids = {"3f2504e0-4f89-11d3-9a0c-0305e82c3301"};
    EventBus::DispatchEvent("LocalPlayerLiftedObject", lifted);
    Pump({&guest});
    EXPECT_EQ(localActors, std::vector<int>{1}) << "applied here at once with the local actor";
    int released = 0;
    subs.push_back(EventBus::AddListener("RemotePlayerReleasedObject", [&](const EventArgs& e) {
        // Adds 1 only for the local actor, so a release reported under another number would leave
        // the count at 0.
        released += e.As<LiftedObjectsArgs>()->Actor == 1;
    }));
    EventBus::DispatchEvent("LocalPlayerReleasedObject", lifted);
    // No pump since the dispatch: the local effect does not wait for the hub.
    EXPECT_EQ(released, 1) << "a release too";
    ASSERT_FALSE(guest.listener.events.empty());
    // The last event the guest holds is the lift, because the release was dispatched after the
    // last pump and has not been delivered.
    const NetEvent& e = guest.listener.events.back();
    EXPECT_EQ(e.Code, 35);
    // The content carries the GUIDs and no actor number. A receiver gets the sender along with the
    // event, as the sender argument of Receive shows.
    EXPECT_EQ(e.CustomData, NetValue(NetArray{NetStringArray{lifted.RootGuids[0]}}));
}

TEST_F(Session, SentContentsHaveTheShapesPeersRead) {
    HostRoom();
    RawPeer guest(hub, "guest");
    ASSERT_NO_FATAL_FAILURE(JoinRaw(guest));
    StartGame();
    // Dispatches one bus event and returns the content that the guest got for it. The list is
    // cleared first so that an older event cannot pass for the answer. An empty array comes back
    // both when nothing arrived and when the content was not an array, and the result is a copy
    // because the next call clears the list it came from.
    auto sent = [&](const char* event, const EventArgs& args) -> NetArray {
        guest.listener.events.clear();
        EventBus::DispatchEvent(event, args);
        Pump({&guest});
        if (guest.listener.events.empty()) return {};
        const NetArray* a = guest.listener.events.back().CustomData.Get<NetArray>();
        return a ? *a : NetArray{};
    };

    ControllerSetupArgs controller;
    controller.MultiblockGuid = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
    EXPECT_EQ(sent("ControllerSettingsUpdate", controller).size(), 4u) << "no tasks: four elements";
    controller.Tasks = {{1, 2}, {3}};
    const NetArray withTasks = sent("ControllerSettingsUpdate", controller);
    ASSERT_EQ(withTasks.size(), 5u);
    // The tasks are appended behind the four fixed elements, so their index is 4 and the earlier
    // positions stay the same with or without them.
    EXPECT_EQ(withTasks[4], NetValue(NetIntArrays{{1, 2}, {3}}));

    MultiBlockPlacedEventArgs placed;
    placed.ConnectionGuids = {"c1"};
    const NetArray onBearing = sent("MultiblockCreatedOnBearing", placed);
    ASSERT_EQ(onBearing.size(), 13u);
    EXPECT_TRUE(onBearing[12].Is<NetStringArray>()) << "the connection GUIDs come last";

    PaintedEventArgs bearing;
    // The alpha of 0.5 has no place in what is sent: the colour shrinks to the three components
    // compared below.
    bearing.Color = Color(1, 0, 0, 0.5f);
    const NetArray kind1 = sent("BearingPainted", bearing);
    ASSERT_EQ(kind1.size(), 5u);
    // The first element is a byte that tells the kinds of painted things apart, and the comparison
    // covers its type as well as its value.
    EXPECT_EQ(kind1[0], NetValue(uint8_t{1}));
    EXPECT_EQ(kind1[4], NetValue(Vector3(1, 0, 0))) << "red, green, blue";
    DecorationPaintedEventArgs decoration;
    // at() throws on an empty array, so a decoration that was not sent fails the test where an
    // index would read past the end.
    EXPECT_EQ(sent("DecorationPainted", decoration).at(0), NetValue(uint8_t{4}));
    ButtonEmissionPaintedEventArgs emission;
    emission.MultiblockGuid = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
    emission.Color = Color(0, 0, 1, 1);
    EXPECT_EQ(sent("ButtonEmissionPainted", emission),
              (NetArray{uint8_t{5}, emission.MultiblockGuid, Vector3(0, 0, 1)}));
    // Kinds 0 and 2 name the part by its index on the block: the paintable's own, the painter's place
    // in the block's list.
    GameObject* painted = GameObject::Create("Painted");
    MultiBlock* item = painted->AddComponent<MultiBlock>();
    item->GUID = *Guid::Parse(emission.MultiblockGuid);
    Paintable* paintable = painted->AddComponent<Paintable>();
    paintable->MultiBlock = item;
    // The number a paintable carries itself is what goes out, here 2, although it is the only
    // paintable on the object.
    paintable->Index = 2;
    paintable->Color = Color(0, 1, 0, 0.25f);
    PaintablePaintedEventArgs paintedPart;
    paintedPart.Paintable = paintable;
    EXPECT_EQ(sent("PaintablePainted", paintedPart),
              (NetArray{uint8_t{0}, emission.MultiblockGuid, int32_t{2}, Vector3(0, 1, 0)}));
    StandardPainter* first = painted->AddComponent<StandardPainter>();
    StandardPainter* second = painted->AddComponent<StandardPainter>();
    // Gives the painters the places 0 and 1 in the block's list. The second is the one sent, so
    // the expected number is 1 and not the 9 assigned to it below.
    for (StandardPainter* p : {first, second}) {
        p->MultiBlock = item;
        item->StandardPainters.push_back(p);
    }
    second->Index = 9;  // the place in the list counts
    second->Color = Color(1, 1, 0, 1);
    PainterEventArgs standard;
    standard.Painter = second;
    EXPECT_EQ(sent("StandardPainted", standard),
              (NetArray{uint8_t{2}, emission.MultiblockGuid, int32_t{1}, Vector3(1, 1, 0)}));
    PaintEventArgs lights;
    lights.MultiblockGuid = emission.MultiblockGuid;
    lights.Color = Color(0, 1, 0, 1);
    EXPECT_EQ(sent("FlashLightsPainted", lights), (NetArray{uint8_t{3}, lights.MultiblockGuid, Vector3(0, 1, 0)}))
        << "the lamp's own record";

    CarInputEventArgs driving;
    // Up without Down and Left without Right, so that a swap inside either pair would show in the
    // result.
    driving.Up = true;
    driving.Left = true;
    EXPECT_EQ(sent("CarControllerUpdate", driving), (NetArray{true, false, false, true})) << "left, right, down, up";
    EXPECT_TRUE(sent("PaintablePainted", PaintablePaintedEventArgs{}).empty()) << "no block: nothing sent";

    GameObject* player = GameObject::Create("Player");
    // Three different coordinates make an exchanged axis visible in element 5.
    player->transform()->SetPosition({1, 2, 3});
    LocalPlayerCreatedEventArgs created;
    created.PlayerTransform = player->transform();
    created.CharacterId = "man-construction-worker";
    created.Nickname = "tester";
    const NetArray character = sent("OnlinePlayLocalPlayerCreated", created);
    ASSERT_EQ(character.size(), 8u);
    // The test adds no view itself: the one found here was put on the player by the handling of
    // the event, and its id must be the one already sent in element 2.
    const NetworkView* view = player->GetComponent<NetworkView>();
    ASSERT_NE(view, nullptr) << "the views come first";
    EXPECT_EQ(character[0], NetValue(int32_t{1}));
    EXPECT_EQ(character[2], NetValue(int32_t(view->ViewID())));
    EXPECT_EQ(character[5], NetValue(Vector3(1, 2, 3)));
    EXPECT_EQ(character[6], NetValue(false));
}

TEST_F(Session, GroupHashesFollowTheTextHashAndAMissingGroupIsNeverMade) {
    // The hashes in this test are written as numbers and not computed, so a change to the hash
    // function or to the text fed into it fails here even if both sides of the game change
    // together.
    EXPECT_EQ(TextHash::Of(""), 371857150);
    GroupsManager* groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
    ASSERT_EQ(GroupsManager::Instance(), groups);
    EXPECT_EQ(groups->GetHash(), 371857150) << "no groups hash the empty text";

    OnlinePlayRoot* ground = GameObject::Create("Ground")->AddComponent<OnlinePlayRoot>();
    ground->Id = 0;
    ground->GroupId = -1;
    OnlinePlayRootArgs reg;
    reg.Root = ground;
    // Announces the Root on the bus before SetGroup refers to it by its Id of 0.
    EventBus::DispatchEvent("RegisterOnlinePlayRoot", reg);

    // Asked before group 5 exists. The call must pass without effect, whereas SetGroup below does
    // create the group it names.
    groups->SetOwner(5, 2);
    EXPECT_EQ(groups->GetGroup(5), nullptr) << "SetOwner of a missing group makes none";
    groups->SetGroup(0, 0);
    ASSERT_NE(groups->GetGroup(0), nullptr);
    EXPECT_EQ(groups->GetGroup(0)->GetOwnerActor(), -1) << "unknown until set";
    groups->SetOwner(0, 1);
    // The same call as before, now with an owner set. If the group were dropped and made anew on
    // the way, the owner would fall back to -1.
    groups->SetGroup(0, 0);
    EXPECT_EQ(groups->GetGroup(0)->GetOwnerActor(), 1) << "moving a Root into its own group keeps the owner";
    // Computed before HashText is read, so the text checked below is the one that belongs to this
    // hash: owner 1 and the single Root 0 give "owner: 10".
    EXPECT_EQ(groups->GetGroup(0)->ComputeHash(), 1457146290);
    EXPECT_EQ(groups->GetGroup(0)->HashText, "owner: 10");
    // The overall hash differs from that of its only group, so it is not simply passed through.
    EXPECT_EQ(groups->GetHash(), 964931956);

    const NetArray snapshot = groups->BuildSnapshot();
    // Five elements once a group exists, against one when there is none. The arrays run in
    // parallel with an entry for each group: here number 0 at index 1, owner 1 at index 2 and the
    // group's hash at index 4.
    ASSERT_EQ(snapshot.size(), 5u);
    EXPECT_EQ(snapshot[1], NetValue(NetIntArray{0}));
    EXPECT_EQ(snapshot[2], NetValue(NetIntArray{1}));
    EXPECT_EQ(snapshot[4], NetValue(NetIntArray{1457146290}));
}

TEST_F(Session, PasswordHashesAreLowercaseMd5OfThePrefixedAsciiForm) {
    EXPECT_EQ(PasswordHasher::Hash(""), "d47674ac2c7e54972b55dccb0338e717");
    EXPECT_EQ(PasswordHasher::PasswordForm("abc"), OnlineSettings::PasswordPrefix + "abc");
    // Pins the length of the prefix, while the line above pins that it stands in front of the
    // password.
    EXPECT_EQ(OnlineSettings::PasswordPrefix.size(), 6u);
    EXPECT_NE(RoomProperties::Secret("abc"), PasswordHasher::Hash("abc")) << "the prefix comes first";
    EXPECT_EQ(PasswordHasher::Hash("p\xc3\xa4ss"), PasswordHasher::Hash("p\xc3\xb6ss")) << "non-ASCII as '?'";
    EXPECT_EQ(PasswordHasher::Hash("p\xc3\xa4ss"), PasswordHasher::Hash("p?ss"));
    CreateRoomEventArgs record;
    record.Password = "abc";
    // The password is already filled in at this point, so the flag alone keeps the secret empty.
    EXPECT_EQ(OnlinePlayCreateRoomState::Options(record, "me").Secret, "") << "no password asked, no secret";
    record.UsePassword = true;
    EXPECT_EQ(OnlinePlayCreateRoomState::Options(record, "me").Secret, PasswordHasher::Hash(PasswordHasher::PasswordForm("abc")));
    // Python's hashlib on the same texts.
    for (const std::string& text : {std::string("bmsaltabc"), std::string("p?ss"), std::string("Secret 1")}) {
        // The text stands between single quotes in a shell command, so a text added to the list
        // must not contain one. It reaches Python as an argument and not as part of the program.
        const std::string cmd = std::string(BRICKMOR_PYTHON) + " -c \"import hashlib,sys;print(hashlib.md5(sys.argv[1].encode()).hexdigest())\" '" + text + "'";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        // The digest takes 32 characters, and fgets also keeps the line break that print adds,
        // which is why the comparison cuts the text at 32.
        char out[64] = {};
        ASSERT_NE(fgets(out, sizeof out, p), nullptr);
        pclose(p);
        EXPECT_EQ(std::string(out).substr(0, 32), PasswordHasher::Hash(text)) << text;
    }
}

TEST_F(Session, UploadAnswersDecideBetweenCreatingTheRoomAndTheLobby) {
    struct Case {
        const char* answer;
        bool ok;
    };
    // An upload counts as successful with a URL and no error text. An empty error is no error, a
    // filled one outweighs the URL beside it, and an answer that is not JSON or lacks the URL
    // fails.
    const Case cases[] = {
        {R"({"url":"http://h/s/1","error":""})", true},
        {R"({"url":"http://h/s/1"})", true},
        {R"({"url":"http://h/s/1","error":"too big"})", false},
        {"<html>500</html>", false},
        {R"({"error":null})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(OnlinePlayUploadSaveState::ReadResult(c.answer).has_value(), c.ok);
    }

    ToLobby();
    CreateRoomEventArgs record;
    record.Name = "r";
    // The file does not exist, so the upload fails before a request is made, which the empty
    // request list below confirms.
    record.SavePath = "/nonexistent/save.json";
    EventBus::DispatchEvent("OnlinePlayCreateAndJoinRoom", record);
    MainThreadQueue::Drain();
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::ConnectedToLobby) << "an unreadable save fails the upload";
    EXPECT_TRUE(http.requests().empty());

    // An answer after the state was left is dropped.
    const fs::path save = fs::temp_directory_path() / ("session-late-" + std::to_string(getpid()) + ".sav");
    std::ofstream(save) << "bytes";
    http.SetResponse(HttpMethod::Post, OnlineSettings::UploadAddress, {200, R"({"url":"http://h/s/2"})", {}, ""});
    record.SavePath = save.string();
    EventBus::DispatchEvent("OnlinePlayCreateAndJoinRoom", record);
    // The failed attempt above sent nothing, so the request at index 0 is this one. It has been
    // posted although its answer still waits in the queue.
    ASSERT_EQ(http.requests().size(), 1u);
    const HttpRequest& sent = http.requests()[0].request;
    ASSERT_EQ(sent.files.size(), 1u);
    EXPECT_TRUE(sent.fields.empty());
    EXPECT_EQ(sent.files[0].fieldName, "uploaded_file");
    // The name alone is sent; the directory on the host's disk stays out of the request.
    EXPECT_EQ(sent.files[0].fileName, save.filename().string());
    EXPECT_EQ(sent.files[0].contentType, "application/octet-stream");
    EXPECT_EQ(sent.files[0].data, "bytes");
    // Leaves the upload state between the request and its answer. The drain then delivers the late
    // answer, and the pump gives a room creation started by mistake the chance to show.
    manager->ChangeState(OnlinePlayState::ConnectedToLobby, EventArgs::None());
    MainThreadQueue::Drain();
    Pump();
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::ConnectedToLobby);

    // No upload address set: nothing is sent and the host is back in the lobby.
    const std::string address = OnlineSettings::UploadAddress;
    OnlineSettings::UploadAddress = "";
    EventBus::DispatchEvent("OnlinePlayCreateAndJoinRoom", record);
    MainThreadQueue::Drain();
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::ConnectedToLobby);
    // Still the one request from before.
    EXPECT_EQ(http.requests().size(), 1u);
    OnlineSettings::UploadAddress = address;
    fs::remove(save);
}

TEST_F(Session, TheFrontReplacesShortNicknamesAndFallsBackToTheFirstRegion) {
    // Without a stored nickname the field has to be filled with a generated one.
    PlayerPrefs::DeleteKey("nickname");
    OnlineSettings::FixedRegion = "mars";
    OnlinePlayFront* front = GameObject::Create("Front")->AddComponent<OnlinePlayFront>();
    front->RegionOptions = {"eu", "us", "auto"};
    // Set again right before the call, so that OnEnable starts from a region missing from the
    // options whatever happened while the component was added.
    OnlineSettings::FixedRegion = "mars";
    front->OnEnable();
    EXPECT_EQ(front->NicknameField.rfind("User", 0), 0u);
    EXPECT_EQ(front->SelectedRegion, 0);
    EXPECT_EQ(OnlineSettings::FixedRegion, "eu") << "the first option is applied";
    // Index 2 is "auto", which is stored as an empty region and not as its own name.
    front->SelectedRegion = 2;
    front->OnRegionChange();
    EXPECT_EQ(OnlineSettings::FixedRegion, "") << "auto is the best region";

    // Too short to be accepted. The first click replaces it and stops there, so the player sees
    // the new name before anything connects.
    front->NicknameField = "ab";
    front->OnNextClicked();
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::NotConnected) << "nothing connects";
    // Four letters of "User" and six digits. The digits start at index 4, and the bounds below
    // keep them at six.
    ASSERT_EQ(front->NicknameField.size(), 10u);
    const int number = std::stoi(front->NicknameField.substr(4));
    EXPECT_GE(number, 100000);
    EXPECT_LE(number, 999998);
    // The generated name is long enough, so the same click now connects and stores the nickname.
    // The state is read without a pump and is still the connecting one.
    front->OnNextClicked();
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::ConnectingToMaster);
    EXPECT_EQ(PlayerPrefs::GetString("nickname"), front->NicknameField);
}

}  // namespace

namespace {

// Records the log lines that contain any text.
struct LogLines {
    std::vector<std::string> lines;
    // The callback writes through `this`, so an object has to stay where it was made. As the token
    // is declared after the lines, it is destroyed before them.
    CallbackToken token = Application::AddLogCallback(
        [this](const std::string& message, const std::string&, LogType) { lines.push_back(message); });
    // Counts lines and not occurrences: a line that holds the text twice adds 1.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(Session, AToolUseSwingsTheSendersHammerAndOtherShapesAreDropped) {
    OnlinePlayPlayersManager* players = GameObject::Create("Players")->AddComponent<OnlinePlayPlayersManager>();
    GameObject* remote = GameObject::Create("Remote2");
    CharacterTools* tools = GameObject::Create("Tools", remote->transform())->AddComponent<CharacterTools>();
    GameObject* hammer = GameObject::Create("Hammer", tools->transform());
    Animator* swing = GameObject::Create("Model", hammer->transform())->AddComponent<Animator>();
    // The animation hangs on a model below the hammer and not on the hammer itself, so the handler
    // must look further down from the tool it is given here.
    tools->HammerTool = hammer;
    players->SetRemotePlayer(2, remote);
    manager->Receive(41, 2, NetValue(NetArray{int32_t(ItemType::Hammer)}));
    ASSERT_EQ(tools->CurrentType, ItemType::Hammer);

    struct Case {
        const char* name;
        int sender;
        NetValue content;
        bool swings;
        bool dropped;  // with a log line
    };
    // The second row is well formed and merely has nobody to show it, so it passes without a log
    // line. The last three have the wrong shape, and each leaves exactly one.
    const Case cases[] = {
        {"the sender's hammer", 2, NetValue(NetArray{}), true, false},
        {"an actor without a character here", 3, NetValue(NetArray{}), false, false},
        {"not an array", 2, NetValue(true), false, true},
        {"a text", 2, NetValue(std::string("use")), false, true},
        {"nothing", 2, NetValue(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the animation, or the swing of the first row would still be seen in the rows that
        // expect none.
        swing->Play("Idle");
        LogLines log;
        manager->Receive(42, c.sender, c.content);
        EXPECT_EQ(swing->IsInState("HitRemote"), c.swings);
        EXPECT_EQ(log.Count("event 42 dropped"), c.dropped ? 1 : 0);
    }
    // Another tool in hand: a use shows nothing.
    manager->Receive(41, 2, NetValue(NetArray{int32_t(ItemType::ConnectionTool)}));
    swing->Play("Idle");
    manager->Receive(42, 2, NetValue(NetArray{}));
    EXPECT_TRUE(swing->IsInState("Idle"));
}

// With every unreliable frame lost on the way, the motion batch (3) never arrives while a
// reliable event raised beside it does; without losses the batch arrives.
TEST_F(Session, TheMotionBatchGoesOutUnreliable) {
    HostRoom();
    RawPeer guest(hub, "guest");
    ASSERT_NO_FATAL_FAILURE(JoinRaw(guest));
    StartGame();
    // Returns the codes received so far and empties the list, so each call covers what came since
    // the previous one. It does not pump.
    const auto codes = [&] {
        std::vector<int> out;
        for (const NetEvent& e : guest.listener.events) out.push_back(e.Code);
        guest.listener.events.clear();
        return out;
    };
    // Throws away what joining and starting the game have sent.
    codes();
    struct Case {
        double drop;
        std::vector<int> arrive;
    };
    const Case cases[] = {{1.0, {42}}, {0.0, {3, 42}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        hub.SetFaults({c.drop, false, 1});
        // The batch is raised before the reliable event. When 42 has arrived and 3 has not, the
        // batch is lost and not just on its way, and the single 3 in the second row shows that it
        // was not sent again later.
        manager->SendGroupBatchedState(NetArray{NetArray{NetValue(NetBytes{1, 2}), int32_t{7}}});
        EventBus::DispatchEvent("LocalPlayerToolUsed");
        Pump({&guest});
        EXPECT_EQ(codes(), c.arrive);
    }
}

// A world behind the lobby and room screens (the start scene's demo) stays local: only the room chat
// goes out until the room's game begins.
TEST_F(Session, TheWorldsEventsWaitForTheGameAndTheChatDoesNot) {
    HostRoom();
    RawPeer guest(hub, "guest");
    ASSERT_NO_FATAL_FAILURE(JoinRaw(guest));
    // Pumps before it collects, so a call right after a dispatch already covers its delivery.
    const auto codes = [&] {
        Pump({&guest});
        std::vector<int> out;
        for (const NetEvent& e : guest.listener.events) out.push_back(e.Code);
        guest.listener.events.clear();
        return out;
    };
    codes();
    ChatMessageArgs chat;
    chat.Nickname = "host";
    chat.Message = "hi";
    for (OnlinePlayState state : {OnlinePlayState::CreatedRoom, OnlinePlayState::JoinedRoom,
                                  OnlinePlayState::ConnectedToLobby}) {
        SCOPED_TRACE(OnlinePlayStateName(state));
        // Assigned directly, so no exit or entry code runs and the client stays in the hosted room
        // even under ConnectedToLobby. What is tested is the decision to send and not the lack of
        // a room.
        manager->CurrentState = state;
        EventBus::DispatchEvent("LocalPlayerToolUsed");
        EventBus::DispatchEvent("OnlinePlayMessageSend", chat);
        // The tool use was dispatched first, so a leak would put its code in front of the chat's.
        EXPECT_EQ(codes(), std::vector<int>{OnlinePlayManager::ChatMessageEvent});
    }
    StartGame();
    // Discards what the start of the game sends by itself, so the list below holds nothing but the
    // tool use.
    codes();
    EventBus::DispatchEvent("LocalPlayerToolUsed");
    EXPECT_EQ(codes(), std::vector<int>{OnlinePlayManager::ToolUseEvent});
}

TEST_F(Session, UploadFailuresAreLoggedWithTheirCause) {
    struct Case {
        const char* answer;
        const char* log;
    };
    // The last two rows show the limits of a parse error: an empty answer counts as one, and so
    // does valid JSON that is not an object.
    const Case cases[] = {
        {R"({"url":"http://h/s/1","error":"too big"})", "error uploading a file: too big"},
        {"<html>500</html>", "error parsing upload result: "},
        {"", "error parsing upload result: "},
        {R"(["not", "a record"])", "error parsing upload result: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        LogLines log;
        EXPECT_FALSE(OnlinePlayUploadSaveState::ReadResult(c.answer));
        EXPECT_EQ(log.Count(c.log), 1);
        // Adds up both kinds of message, so a failure logged under the two headings at once would
        // give 2.
        EXPECT_EQ(log.Count("error uploading a file: ") + log.Count("error parsing upload result: "), 1);
    }

    // Through the state: the endpoint's refusal is logged and the host is back in the lobby.
    ToLobby();
    const fs::path save = fs::temp_directory_path() / ("session-refused-" + std::to_string(getpid()) + ".sav");
    std::ofstream(save) << "bytes";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("state: ") + c.answer);
        // The status is 200 in every row, so the refusal has to be found in the body.
        http.SetResponse(HttpMethod::Post, OnlineSettings::UploadAddress, {200, c.answer, {}, ""});
        CreateRoomEventArgs record;
        record.Name = "r";
        record.SavePath = save.string();
        LogLines log;
        EventBus::DispatchEvent("OnlinePlayCreateAndJoinRoom", record);
        MainThreadQueue::Drain();
        Pump();
        EXPECT_EQ(manager->CurrentState, OnlinePlayState::ConnectedToLobby);
        EXPECT_EQ(log.Count(c.log), 1);
    }
    fs::remove(save);
}

// Save Roots are numbered in load order from 1 at every entry into the download, so a second game
// in the same run numbers them as the first did.
TEST_F(Session, EachDownloadNumbersTheSaveRootsFromOne) {
    HostRoom();
    GameObject::Create("Groups")->AddComponent<GroupsManager>();
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        // Enters the state directly. The save is played by the loop below, which announces three
        // Roots as loading would.
        manager->ChangeState(OnlinePlayState::DownloadingMap, EventArgs::None());
        // Both rounds expect 1, 2, 3. A counter that ran on from the first would number the second
        // round 4, 5, 6.
        for (int32_t expected : {1, 2, 3}) {
            NewRootCreatedEventArgs made;
            made.RootObject = GameObject::Create("Loaded");
            // Just the plain Root is added here; the OnlinePlayRoot read below was attached while
            // the event was handled.
            made.RootObject->AddComponent<Root>();
            made.OwnerActor = 1;
            EventBus::DispatchEvent("OnNewRootCreated", made);
            const OnlinePlayRoot* online = made.RootObject->GetComponent<OnlinePlayRoot>();
            ASSERT_TRUE(online);
            EXPECT_EQ(online->Id, expected);
        }
        // Leaves the state, so that the next round is a new entry into the download.
        manager->ChangeState(OnlinePlayState::ConnectedToLobby, EventArgs::None());
    }
}

// A request for the groups (71) reaching a player that is not the master gets no answer (72), even
// in a room whose server would pass a 72 from anyone.
TEST_F(Session, AGroupsRequestToAPlayerThatIsNotTheMasterIsNotAnswered) {
    GameObject::Create("Groups")->AddComponent<GroupsManager>();
    RawPeer host(hub, "host"), guest(hub, "guest");
    // The raw host creates the room before the game client joins it, which makes the host the
    // master and the manager an ordinary player.
    host.client.Connect("hub", "1.0");
    Pump({&host, &guest});
    host.client.CreateRoom("g", RoomOptions{}, "onlineplaylobby");
    Pump({&host, &guest});
    ToLobby();
    // Joins through the client and passes by the manager's own states, because the room was not
    // made by a game host.
    manager->Client()->JoinRoom("g");
    Pump({&host, &guest});
    guest.client.Connect("hub", "1.0");
    Pump({&host, &guest});
    guest.client.JoinRoom("g");
    Pump({&host, &guest});
    ASSERT_TRUE(manager->Client()->InRoom() && guest.client.InRoom());
    ASSERT_FALSE(manager->IsMasterClient());
    const int gameActor = manager->Client()->LocalActor();
    // Both raw clients ask, the master among them, and each asks twice: once to all the others and
    // once with the manager's actor named as the target. Neither form of address may draw an
    // answer.
    for (RawPeer* asker : {&guest, &host}) {
        asker->client.RaiseEvent(OnlinePlayManager::ClientAsksForGroupsInfoEvent, NetValue(NetArray{}),
                                 {ReceiverGroup::Others, {}}, SendMode::Reliable);
        asker->client.RaiseEvent(OnlinePlayManager::ClientAsksForGroupsInfoEvent, NetValue(NetArray{}),
                                 {ReceiverGroup::Others, {gameActor}}, SendMode::Reliable);
    }
    Pump({&host, &guest});
    // Each asker also receives requests from the other, so the lists are not empty. The code of an
    // answer is the one that must be absent.
    for (RawPeer* p : {&host, &guest})
        for (const NetEvent& e : p->listener.events)
            EXPECT_NE(e.Code, OnlinePlayManager::MasterSendsGroupsInfoEvent) << p->client.NickName;
}

// At the start "ground" and "started" reach the other players in one properties update.
TEST_F(Session, GroundAndStartedGoOutInOneUpdate) {
    HostRoom();
    RawPeer guest(hub, "guest");
    ASSERT_NO_FATAL_FAILURE(JoinRaw(guest));
    GameObject::Create("Groups")->AddComponent<GroupsManager>();
    Root* ground = GameObject::Create("Ground")->AddComponent<Root>();
    // A static singleton is pointed at an object of this test, before the state change that reads
    // it.
    SaveManager::Instance().GroundRoot = ground;
    // Joining has already written lines to this log, and they must not be counted as updates of
    // the start.
    guest.listener.log.clear();
    manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None());
    Pump({&guest});
    // Cleared before the first assertion that could end the test early, so the pointer does not
    // outlive the object. The Root itself lives until TearDown and can still be used below.
    SaveManager::Instance().GroundRoot = nullptr;
    std::vector<std::string> updates;
    for (const std::string& line : guest.listener.log)
        if (line.rfind("props", 0) == 0) updates.push_back(line);
    // Sending the two properties one after the other would leave two lines here, with a moment
    // between them in which a player sees one without the other.
    ASSERT_EQ(updates.size(), 1u) << ::testing::PrintToString(updates);
    EXPECT_NE(updates[0].find(" ground"), std::string::npos);
    EXPECT_NE(updates[0].find(" started"), std::string::npos);
    EXPECT_EQ(guest.client.RoomProperties().at("started"), NetValue(true));
    EXPECT_EQ(guest.client.RoomProperties().at("ground"), NetValue(ground->GUID.ToString()));
}

}  // namespace
