#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "blocks/connections/ConnectionsManager.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "engine/net/NetHub.h"
#include "engine/net/RealtimeClient.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/SceneManager.h"
#include "engine/web/FakeHttp.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "online/replication/OnlinePlayMotionSync.h"
#include "online/replication/OnlinePlayPlayersManager.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/replication/OnlineReplication.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/OnlineSettings.h"
#include "online/session/states/InRoomStates.h"
#include "saves/SaveJson.h"
#include "saves/SaveManager.h"
#include "saves/SaveSlotFiles.h"
#include "tests/engine/net/RecordingListener.h"
#include "tests/online/HubRoomFixture.h"
#include "tests/online/HubSession.h"

namespace {

namespace fs = std::filesystem;

// The manager as master of room "r" (actor 1) with two raw guests (actors 2 and 3).
class InRoom : public HubRoomFixture<> {
protected:
    InRoom() { served = {&b, &c}; }
    void SetUp() override {
        StartHubSession(hub);
        GameObject::Create("Roots")->AddComponent<OnlinePlayRootsManager>();
        manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
        groupsSince = Time::time();
        groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
        manager->Connect("host");
        Pump();
        manager->Client()->CreateRoom("r", RoomOptions{}, "onlineplaylobby");
        Pump();
        for (RawPeer* g : {&b, &c}) Join(*g);
        ASSERT_TRUE(manager->IsMasterClient());
    }
    // Game time passes in steps of at most a second (the engine caps a frame's delta).
    void Wait(float seconds) {
        while (seconds > 0) {
            const float dt = std::min(seconds, 0.25f);
            Pump(1, dt);
            seconds -= dt;
        }
    }

    RawPeer b{hub, "b"}, c{hub, "c"};
    OnlinePlayManager* manager = nullptr;
    GroupsManager* groups = nullptr;
    float groupsSince = 0;
};

TEST_F(InRoom, TheGameStartsRightAfterTheLastReport) {
    manager->ChangeState(OnlinePlayState::SaveLoaded, EventArgs::None());
    Pump();
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::SaveLoaded) << "two guests still load";
    b.client.RaiseEvent(OnlinePlayManager::SaveLoadedEvent, NetValue(), {ReceiverGroup::MasterClient, {}},
                        SendMode::Reliable);
    Pump();
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::SaveLoaded);
    c.client.RaiseEvent(OnlinePlayManager::SaveLoadedEvent, NetValue(), {ReceiverGroup::MasterClient, {}},
                        SendMode::Reliable);
    Pump();
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::GameStarted);
    EXPECT_EQ(Count(b, OnlinePlayManager::StartGameEvent), 1);
    Wait(31);
    EXPECT_TRUE(c.client.InRoom()) << "the timeout later fires into nothing";
}

TEST_F(InRoom, AGuestThatNeverReportsIsDisconnectedAtTheTimeoutAndTheOthersStart) {
    manager->ChangeState(OnlinePlayState::SaveLoaded, EventArgs::None());
    b.client.RaiseEvent(OnlinePlayManager::SaveLoadedEvent, NetValue(), {ReceiverGroup::MasterClient, {}},
                        SendMode::Reliable);
    Wait(29);
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::SaveLoaded);
    EXPECT_TRUE(c.client.InRoom());
    Wait(2);
    EXPECT_FALSE(c.client.InRoom()) << "closed at 30 s";
    EXPECT_TRUE(b.client.InRoom());
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::GameStarted);
}

TEST_F(InRoom, AVisitHeedsOnlyItsOwnTimeout) {
    manager->ChangeState(OnlinePlayState::SaveLoaded, EventArgs::None());
    Wait(10);
    manager->ChangeState(OnlinePlayState::DownloadingMap, EventArgs::None());
    manager->Client()->SetMessageQueueRunning(true);
    Wait(10);
    manager->ChangeState(OnlinePlayState::SaveLoaded, EventArgs::None());
    Wait(15);  // the first visit's timeout has passed
    EXPECT_TRUE(c.client.InRoom());
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::SaveLoaded);
    Wait(16);
    EXPECT_FALSE(c.client.InRoom()) << "30 s after the second entry";
}

TEST_F(InRoom, TheGameHandsOutIdsFromTheActorsRangeAndPublishesTheStart) {
    GameObject* groundObject = GameObject::Create("Ground");
    Root* ground = groundObject->AddComponent<Root>();
    SaveManager::Instance().GroundRoot = ground;
    manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None());
    Pump();
    const NetMap& props = b.client.RoomProperties();
    EXPECT_EQ(props.at("started"), NetValue(true));
    EXPECT_EQ(props.at("ground"), NetValue(ground->GUID.ToString()));
    EXPECT_TRUE(b.client.IsOpen());
    EXPECT_EQ(GroupsManager::GroupID, 100000);
    ASSERT_NE(ground->OnlinePlayRoot.get(), nullptr);
    EXPECT_EQ(ground->OnlinePlayRoot->Id, 0);
    ASSERT_NE(groups->GetGroup(0), nullptr);
    EXPECT_EQ(groups->GetGroup(0)->GetOwnerActor(), 1) << "the master owns the ground group";

    NewRootCreatedEventArgs made;
    made.RootObject = GameObject::Create("Built");
    made.RootObject->AddComponent<Root>();
    made.GroupId = GroupsManager::GroupID++;
    made.OwnerActor = 1;
    EventBus::DispatchEvent("OnNewRootCreated", made);
    EXPECT_EQ(made.RootObject->GetComponent<OnlinePlayRoot>()->Id, 100000);
    NewRootCreatedEventArgs remote;
    remote.RootObject = GameObject::Create("FromActor2");
    remote.RootObject->AddComponent<Root>();
    remote.FromNetwork = true;
    remote.OnlineId = 200000;
    remote.GroupId = 200000;
    remote.OwnerActor = 2;
    EventBus::DispatchEvent("OnNewRootCreated", remote);
    EXPECT_EQ(remote.RootObject->GetComponent<OnlinePlayRoot>()->Id, 200000) << "keeps its creator's id";
    EXPECT_EQ(groups->GetGroup(200000)->GetOwnerActor(), 2);
}

TEST_F(InRoom, ALeaversGroupsPassToTheMaster) {
    manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None());
    NewRootCreatedEventArgs made;
    made.RootObject = GameObject::Create("Theirs");
    made.RootObject->AddComponent<Root>();
    made.FromNetwork = true;
    made.OnlineId = 300000;
    made.GroupId = 300000;
    made.OwnerActor = 3;
    EventBus::DispatchEvent("OnNewRootCreated", made);
    ASSERT_EQ(groups->GetGroup(300000)->GetOwnerActor(), 3);
    c.client.Disconnect();
    Pump();
    EXPECT_EQ(groups->GetGroup(300000)->GetOwnerActor(), 1);
    EXPECT_EQ(Count(b, OnlinePlayManager::TakeOwnershipEvent), 1) << "announced to everyone";
}

// Counts the events of one code that reach the manager.
class CountingProcessor final : public OnlineEventProcessor {
public:
    explicit CountingProcessor(int& count) : count_(count) {}
    void OnEvent(uint8_t, int, const NetValue&) override { ++count_; }

private:
    int& count_;
};

TEST_F(InRoom, TheMastersCheckGoesOutEveryTwentySecondsWithItsThreeHashes) {
    manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None());
    Wait(19.5f);
    EXPECT_EQ(Count(b, OnlinePlayManager::MasterCheckSyncEvent), 0);
    Wait(1);
    ASSERT_EQ(Count(b, OnlinePlayManager::MasterCheckSyncEvent), 1) << "also before the Roots registry answers";
    const NetEvent* check = nullptr;
    for (const NetEvent& e : b.listener.events)
        if (e.Code == OnlinePlayManager::MasterCheckSyncEvent) check = &e;
    EXPECT_EQ(check->CustomData,
              NetValue(NetArray{NetArray{}, NetValue(int32_t{0}), NetValue(int32_t{0}), NetValue(groups->GetHash())}));
    Wait(20);
    EXPECT_EQ(Count(b, OnlinePlayManager::MasterCheckSyncEvent), 2);
    manager->ChangeState(OnlinePlayState::ConnectedToLobby, EventArgs::None());
    Wait(25);
    EXPECT_EQ(Count(b, OnlinePlayManager::MasterCheckSyncEvent), 2) << "the routine ends with the state";
}

TEST_F(InRoom, AGroupsMismatchIsAskedAboutOnlyWhenTheLastChangeIsOlderThanFiveSeconds) {
    manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None());
    int asked = 0;
    manager->Processors[OnlinePlayManager::ClientAsksForGroupsInfoEvent] = std::make_unique<CountingProcessor>(asked);
    auto compare = [&](int32_t groupsHash) {
        CheckSyncArgs check;
        check.GroupsHash = groupsHash;
        OnlinePlayInGameState::Compare(check);
        Pump(3, 0.0f);
        return std::exchange(asked, 0);
    };
    EXPECT_EQ(compare(groups->GetHash()), 0) << "a check that finds nothing gets no answer";
    groups->ClearHash();  // a change now
    Wait(4.75f);
    EXPECT_EQ(compare(12345), 0) << "within 5 s of the change";
    Wait(0.5f);
    EXPECT_EQ(compare(12345), 1);
    EXPECT_EQ(compare(groups->GetHash()), 0);
    groups->SetGroup(999, 7);  // no such Root: the group stays, empty
    groups->GetGroup(7)->ShowNotSyncedEffect();
    EXPECT_EQ(compare(groups->GetHash()), 1) << "a group still not in sync asks even when the hash agrees";
}

// Each of the three hashes of the check: a difference whose last change is 5 s old or younger is
// still travelling and asks nothing; only an older one is asked about.
TEST_F(InRoom, AChangeExactlyFiveSecondsOldIsStillRecentForEachHash) {
    manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None());
    ConnectionsManager* links = GameObject::Create("Links")->AddComponent<ConnectionsManager>();
    OnlinePlayPlayersManager* players = GameObject::Create("Players")->AddComponent<OnlinePlayPlayersManager>();
    int askedLinks = 0, askedPlayers = 0, askedGroups = 0;
    manager->Processors[OnlinePlayManager::ClientAsksForConnectionsInfoEvent] =
        std::make_unique<CountingProcessor>(askedLinks);
    manager->Processors[OnlinePlayManager::ClientAsksForCharactersHashesEvent] =
        std::make_unique<CountingProcessor>(askedPlayers);
    manager->Processors[OnlinePlayManager::ClientAsksForGroupsInfoEvent] = std::make_unique<CountingProcessor>(askedGroups);
    Wait(10);
    const struct {
        float age;
        int asked;
    } cases[] = {{0.0f, 0}, {4.5f, 0}, {5.0f, 0}, {5.25f, 1}, {30.0f, 1}};
    for (const auto& c : cases) {
        CheckSyncArgs check;
        check.ConnectionsHash = links->GetHash() + 1;
        check.PlayersHash = players->GetHash() + 1;
        check.GroupsHash = groups->GetHash() + 1;
        const float now = Time::time();
        links->ModificationTime = players->ModificationTime = groups->ModificationTime = now - c.age;
        ASSERT_EQ(now - links->ModificationTime, c.age) << "the age is exact";
        OnlinePlayInGameState::Compare(check);
        Pump(3, 0.0f);
        EXPECT_EQ(std::exchange(askedLinks, 0), c.asked) << "connections, " << c.age << " s";
        EXPECT_EQ(std::exchange(askedPlayers, 0), c.asked) << "players, " << c.age << " s";
        EXPECT_EQ(std::exchange(askedGroups, 0), c.asked) << "groups, " << c.age << " s";
    }
}

TEST_F(InRoom, TakingAGroupOverAnnouncesItClearsTheBuffersAndStreamsItsMotion) {
    GameObject* object = GameObject::Create("Machine");
    Root* root = object->AddComponent<Root>();
    OnlinePlayRoot* online = object->AddComponent<OnlinePlayRoot>();
    online->Id = 42;
    online->GroupId = -1;
    online->Root = root;
    root->OnlinePlayRoot = online;
    OnlinePlayRootArgs reg;
    reg.Root = online;
    EventBus::DispatchEvent("RegisterOnlinePlayRoot", reg);
    object->AddComponent<OnlinePlayMotionSync>()->OpRoot = online;
    groups->SetGroup(42, 5);
    groups->SetOwner(5, 2);
    Wait(2);
    EXPECT_EQ(Count(b, OnlinePlayManager::MotionSyncBatchedStateEvent), 0) << "not ours yet";

    manager->TakeOwnership(5);
    Pump();
    EXPECT_EQ(groups->GetGroup(5)->GetOwnerActor(), 1);
    ASSERT_EQ(Count(b, OnlinePlayManager::TakeOwnershipEvent), 1);
    ASSERT_EQ(Count(b, OnlinePlayManager::RpcClearBufferEvent), 1);
    for (const NetEvent& e : b.listener.events) {
        if (e.Code == OnlinePlayManager::RpcClearBufferEvent) {
            EXPECT_EQ(e.CustomData, NetValue(int32_t{42}));
        }
    }
    Wait(0.25f);
    EXPECT_EQ(Count(b, OnlinePlayManager::MotionSyncBatchedStateEvent), 1) << "a still Root reports its rest once";
    object->transform()->SetPosition({0, 1, 0});
    Pump(15);
    ASSERT_GE(Count(b, OnlinePlayManager::MotionSyncBatchedStateEvent), 2) << "moving again, it streams";
    for (const NetEvent& e : b.listener.events) {
        if (e.Code != OnlinePlayManager::MotionSyncBatchedStateEvent) continue;
        const NetArray* items = e.CustomData.Get<NetArray>();
        ASSERT_NE(items, nullptr);
        ASSERT_EQ(items->size(), 1u);
        const NetArray* item = (*items)[0].Get<NetArray>();
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->size(), 2u);
        EXPECT_TRUE((*item)[0].Is<NetBytes>());
        EXPECT_EQ((*item)[1], NetValue(int32_t{42}));
    }
}

TEST_F(InRoom, OwnedMotionGoesOutASecondAfterTheGroupsComeUpThenTwelveTimesASecond) {
    GameObject* object = GameObject::Create("Machine");
    OnlinePlayRoot* online = object->AddComponent<OnlinePlayRoot>();
    online->Id = 42;
    online->GroupId = -1;
    OnlinePlayRootArgs reg;
    reg.Root = online;
    EventBus::DispatchEvent("RegisterOnlinePlayRoot", reg);
    object->AddComponent<OnlinePlayMotionSync>()->OpRoot = online;
    groups->SetGroup(42, 5);
    groups->SetOwner(5, 1);
    float first = -1;
    while (first < 0 && Time::time() < groupsSince + 3) {
        Pump(1, 0.01f);
        if (Count(b, OnlinePlayManager::MotionSyncBatchedStateEvent) > 0) first = Time::time();
    }
    EXPECT_NEAR(first - groupsSince, 1.0f, 0.06f);
    b.listener.events.clear();
    for (int i = 0; i < 50; ++i) {  // a moving Root sends every cycle (a still one reports its rest once)
        object->transform()->SetPosition({0.1f * float(i), 0, 0});
        Pump(1, 0.02f);
    }
    EXPECT_NEAR(Count(b, OnlinePlayManager::MotionSyncBatchedStateEvent), 12, 1);
}

TEST_F(InRoom, ThePhysicsSettingsGoOutFiveSecondsAfterTheStartAndToEachLateJoiner) {
    manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None());
    Wait(4.75f);
    EXPECT_EQ(Count(b, OnlinePlayManager::PhysicsSettingsChangeEvent), 0);
    Wait(0.5f);
    EXPECT_EQ(Count(b, OnlinePlayManager::PhysicsSettingsChangeEvent), 1);
    EXPECT_EQ(Count(c, OnlinePlayManager::PhysicsSettingsChangeEvent), 1);
    Wait(20);
    EXPECT_EQ(Count(b, OnlinePlayManager::PhysicsSettingsChangeEvent), 1) << "once";
    c.client.RaiseEvent(OnlinePlayManager::PlayerJoinedAndReadyEvent, NetValue(NetArray{}), {ReceiverGroup::Others, {}},
                        SendMode::Reliable);
    Pump();
    EXPECT_EQ(Count(c, OnlinePlayManager::PhysicsSettingsChangeEvent), 2) << "to the player who is ready";
    EXPECT_EQ(Count(b, OnlinePlayManager::PhysicsSettingsChangeEvent), 1) << "and to nobody else";
}

TEST_F(InRoom, EmptyGroupsCountAndARepeatedOwnerIsNoChange) {
    groups->SetGroup(77, 4);  // no such Root yet: the group stays, empty
    groups->SetGroup(78, -1);
    const NetArray snapshot = groups->BuildSnapshot();
    ASSERT_EQ(snapshot.size(), 5u) << "[n] and four arrays";
    EXPECT_EQ(snapshot[0], NetValue(int32_t{2}));
    EXPECT_EQ(snapshot[1], NetValue(NetIntArray{})) << "groups without Roots are left out of the arrays";
    const int32_t hash = groups->GetHash();
    EXPECT_NE(hash, 371857150) << "they count in the hash";

    groups->SetOwner(4, 2);
    const float changed = groups->ModificationTime;
    Wait(1);
    groups->SetOwner(4, 2);
    EXPECT_EQ(groups->ModificationTime, changed) << "the same owner again changes nothing";
    EXPECT_EQ(groups->GetGroups().front()->GroupId, -1) << "group -1 sorts first";

    Wait(2);
    EXPECT_EQ(Count(b, OnlinePlayManager::MotionSyncBatchedStateEvent), 0) << "nothing of ours to stream";
}

TEST_F(InRoom, AMasterChangeDeletesTheGroupsNeverConfirmedInSync) {
    manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None());
    auto made = [&](const char* name, int32_t id, int32_t group) {
        NewRootCreatedEventArgs args;
        args.RootObject = GameObject::Create(name);
        args.RootObject->AddComponent<Root>();
        args.FromNetwork = true;
        args.OnlineId = id;
        args.GroupId = group;
        args.OwnerActor = 2;
        EventBus::DispatchEvent("OnNewRootCreated", args);
    };
    made("Unconfirmed", 200001, 200001);
    made("Confirmed", 200002, 200002);
    groups->GetGroup(200001)->ShowNotSyncedEffect();
    EventBus::DispatchEvent("MasterClientSwitched");
    EXPECT_EQ(GameObject::Find("Unconfirmed"), nullptr);
    EXPECT_EQ(groups->GetGroup(200001), nullptr);
    EXPECT_NE(GameObject::Find("Confirmed"), nullptr);
    EXPECT_NE(groups->GetGroup(200002), nullptr);
}

// A room save that can't be read, or that names a map that isn't installed under a plain folder
// name, loads nothing: the player stays downloading, never reports, and the master's timeout decides.
TEST_F(InRoom, ARoomSaveThatCannotBeLoadedLeavesNothingHalfBuilt) {
    const fs::path dir = fs::temp_directory_path() / ("inroom-save-" + std::to_string(getpid()));
    fs::create_directories(dir / "maps" / "island");
    Application::SetPersistentDataPath(dir.string());
    FakeHttp http;
    SaveManager::Instance().Http = &http;
    auto level = [&](const std::string& mapId) {
        LevelSave save;
        save.Version = LevelSave::kVersion;
        save.MapName = "CustomWorld";
        save.CustomMapId = mapId;
        save.CustomMapName = mapId;
        const std::string path = (dir / "level_5_bms.txt").string();
        std::string error;
        EXPECT_TRUE(SaveSlotFiles::WriteCompressed(path, SaveJson::Write(save), &error)) << error;
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string url = "http://127.0.0.1:8080/onlineplay/saves/1.gz";
    NetMap props;
    props["saveurl"] = url;
    manager->Client()->SetRoomProperties(props);
    Pump();
    int loads = 0;
    SceneManager::RegisterScene("CustomWorld", [&] { ++loads; });
    SceneManager::RegisterScene("LevelCore", [&] { ++loads; });
    for (const std::string& body : {std::string("<html>not a save</html>"), level("atlantis"), level("../maps/island"),
                                    level("maps/island")}) {
        http.SetResponse(HttpMethod::Get, url, {200, body, {}, ""});
        manager->ChangeState(OnlinePlayState::DownloadingMap, EventArgs::None());
        MainThreadQueue::Drain();
        Pump();
        EXPECT_EQ(manager->CurrentState, OnlinePlayState::DownloadingMap);
        EXPECT_EQ(loads, 0) << "no scene of it is loaded";
        EXPECT_EQ(Count(b, OnlinePlayManager::SaveLoadedEvent), 0);
    }
    http.SetResponse(HttpMethod::Get, url, {200, level("island"), {}, ""});  // the installed map does load
    manager->ChangeState(OnlinePlayState::DownloadingMap, EventArgs::None());
    MainThreadQueue::Drain();
    Pump();
    EXPECT_GT(loads, 0);
    manager->Client()->SetMessageQueueRunning(true);
    SaveManager::Instance().Http = nullptr;
    Application::SetPersistentDataPath("");
    fs::remove_all(dir);
}

TEST(SaveUrl, OnlyTheUploadHostOverHttpIsFetched) {
    const std::string upload = OnlineSettings::UploadAddress;
    OnlineSettings::UploadAddress = "http://127.0.0.1:8080/onlineplay/upload.php";
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/saves/abc", true},
        {"HTTP://127.0.0.1:8080/saves/abc", true},
        {"http://127.0.0.1:8081/saves/abc", false},
        {"http://evil.example/saves/abc", false},
        {"http://127.0.0.1:8080@evil.example/x", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(OnlinePlayDownloadSaveState::AllowedSaveUrl(c.url), c.allowed) << c.url;
    OnlineSettings::UploadAddress = upload;
}

}  // namespace
