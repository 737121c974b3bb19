// Joining a game that already runs: the room panel, then the map opened with received events held
// back until it has loaded, the ground's GUID taken from the room, and the player announced.
#include <regex>

#include "online/replication/ReplicationStates.h"
#include "online/session/OnlineModsTabEventArgs.h"
#include "saves/worlds/WorldScenes.h"
#include "tests/online/ReplicationHub.h"

namespace {

const char* kRoomGround = "0a0b0c0d-0000-4000-8000-0000000000aa";

// A client that enters a room whose properties are already set. Listeners write panels, requested
// states and player requests into one list, so a test can check their order as well as their
// presence.
class LateJoin : public ReplicationHub {
protected:
    // `worlds`: the program's world scenes are there to open.
    void Start(const std::string& map, bool started = true, bool worlds = false) {
        NetMap props{{"started", NetValue(started)},
                     {"mapname", NetValue(map)},
                     {"custommapid", NetValue("not-installed-map")},
                     {"custommapname", NetValue("Not Installed")},
                     {"ground", NetValue(kRoomGround)}};
        StartAsClient(0, props);
        ground = MakeRoot(false, "Ground");
        ground->gameObject()->SetTag("Terrain");
        RootEventArgs reg;
        reg.Root = ground;
        // Files the ground under its local GUID, so the tests can check that this entry goes when
        // the ground takes the room's GUID and stays when it does not.
        EventBus::DispatchEvent("RegisterRoot", reg);
        SaveManager::Instance().GroundRoot = ground;
        subs.push_back(EventBus::AddListener("OnlineModsCanvasActivatePanel", [this](const EventArgs& e) {
            seen.push_back("panel " + e.As<OnlineModsTabEventArgs>()->Name);
        }));
        subs.push_back(EventBus::AddListener("OnlinePlayChangeState", [this](const EventArgs& e) {
            seen.push_back("state " + std::to_string(static_cast<int>(e.As<OnlinePlayStateEventArgs>()->State)));
        }));
        subs.push_back(EventBus::AddListener("RequestCreatePlayerEvent", [this](const EventArgs&) {
            seen.push_back("request player");
        }));
        if (worlds) WorldScenes::RegisterAll();
        // Comes last because the state acts at once: in a started room the panel and the move to
        // OpeningMap happen inside this call, so the listeners and the worlds must be in place.
        // The direct call sends no OnlinePlayChangeState event, which is why JoinedRoom is missing
        // from `seen`.
        manager->ChangeState(OnlinePlayState::JoinedRoom, EventArgs::None());
    }
    static std::string State(OnlinePlayState s) { return "state " + std::to_string(static_cast<int>(s)); }

    Root* ground = nullptr;
    std::vector<std::string> seen;
};

TEST_F(LateJoin, AStartedRoomShowsThePanelThenOpensTheMapAtOnceAndHoldsEventsUntilItHasLoaded) {
    Start("CustomWorld");
    EXPECT_EQ(seen, (std::vector<std::string>{"panel onlineplayRoomPanel", State(OnlinePlayState::OpeningMap)}));
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::OpeningMap);
    EXPECT_EQ(SaveManager::Instance().CurrentCustomMapId, "not-installed-map");
    EXPECT_EQ(SaveManager::Instance().CurrentCustomMapName, "Not Installed");
    EXPECT_TRUE(std::regex_match(SaveManager::Instance().SaveName, std::regex(R"(\d\d-\d\d-\d{4}--\d\d-\d\d)")));
    const std::string localGround = ground->GUID.ToString();

    OnlineRoot(5, 5, 1);
    // Sends Root 5 a hash of 42 while the map is still opening. ReceivedHash has to stay 0 until
    // MapLoaded and then become 42, which shows that the event was kept and not dropped.
    Send(m, OnlinePlayManager::RespondWithNewHashEvent, NetValue(NetArray{NetValue(int32_t{5}), NetValue(int32_t{42})}));
    Wait(1);
    EXPECT_EQ(roots->GetRoot(5)->ReceivedHash, 0) << "held while the map loads";
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::OpeningMap) << "a map that cannot load keeps the state";

    seen.clear();
    // This test registers no world scenes, so the event that ends the wait is sent by hand.
    EventBus::DispatchEvent("MapLoaded");
    EXPECT_EQ(seen, (std::vector<std::string>{State(OnlinePlayState::GameStarted), "request player"}));
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::GameStarted);
    EXPECT_EQ(ground->GUID.ToString(), kRoomGround);
    EXPECT_EQ(RootsManager::Instance()->GetRoot(kRoomGround), ground) << "filed under the room's GUID";
    EXPECT_EQ(RootsManager::Instance()->GetRoot(localGround), nullptr);
    Pump();
    EXPECT_EQ(roots->GetRoot(5)->ReceivedHash, 42) << "applied once the map is there";
    EXPECT_EQ(Got(m, OnlinePlayManager::PlayerJoinedAndReadyEvent).size(), 1u);
    EXPECT_EQ(Got(m, OnlinePlayManager::RequestCreateCharacterEvent).size(), 1u);
}

TEST_F(LateJoin, ABuiltInMapIgnoresTheCustomMapProperties) {
    Start("StudioLight");
    // The room does carry custom map properties, since Start sets them for every map; the map's
    // name decides whether they are used.
    EXPECT_EQ(SaveManager::Instance().CurrentCustomMapId, "");
    EXPECT_EQ(SaveManager::Instance().CurrentCustomMapName, "");
}

// A built-in world announces itself once it stands: the joiner plays on without anyone's help,
// and only the map was opened, no save of its own.
TEST_F(LateJoin, ABuiltInWorldOpensAndTheJoinerPlaysWithTheMapAlone) {
    // Set to true first, so that the check below proves that opening the map cleared it.
    SaveManager::Instance().LoadAfterScene = true;
    Start("StudioLight", true, true);
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::OpeningMap);
    EXPECT_FALSE(SaveManager::Instance().LoadAfterScene);
    // The state is still OpeningMap when Start returns, and later steps finish the load; ten pumps
    // are the limit.
    for (int i = 0; i < 10 && manager->CurrentState == OnlinePlayState::OpeningMap; ++i) Pump(1);
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::GameStarted);
    EXPECT_NE(GameObject::Find("Sun"), nullptr) << "the world stands";
    Pump();
    EXPECT_EQ(Got(m, OnlinePlayManager::PlayerJoinedAndReadyEvent).size(), 1u);
}

TEST_F(LateJoin, ARoomNotStartedWaitsOnItsPanelForTheMaster) {
    Start("CustomWorld", false);
    EXPECT_EQ(seen, std::vector<std::string>{"panel onlineplayRoomPanel"});
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::JoinedRoom);
    // The waiting client moves on this event alone: the room's `started` property stays false
    // throughout.
    EventBus::DispatchEvent("OnlinePlayDownloadStartedReceived");
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::DownloadingMap);
}

TEST_F(LateJoin, ARoomGroundThatIsNoGuidKeepsTheLocalOne) {
    Start("CustomWorld");
    const std::string local = ground->GUID.ToString();
    // The last text has a GUID's length and dashes, but z is no hex digit. The registry is checked
    // as well, because a change abandoned halfway could leave the ground unfiled while its GUID
    // still matched.
    for (const char* text : {"", "ground", "0a0b0c0d-0000-4000-8000-00000000zzzz"}) {
        OpeningMapState::AlignGroundGuid(text);
        EXPECT_EQ(ground->GUID.ToString(), local) << text;
        EXPECT_EQ(RootsManager::Instance()->GetRoot(local), ground);
    }
    OpeningMapState::AlignGroundGuid("0A0B0C0D-0000-4000-8000-0000000000BB");
    EXPECT_EQ(ground->GUID.ToString(), "0a0b0c0d-0000-4000-8000-0000000000bb") << "stored lowercase";
}

TEST_F(LateJoin, LeavingWhileTheMapOpensEndsOnlinePlayAndClosesTheCanvas) {
    Start("CustomWorld");
    int closed = 0;
    subs.push_back(EventBus::AddListener("CloseOnlineModsCanvas", [&](const EventArgs&) { ++closed; }));
    EventBus::DispatchEvent("OnlinePlayExitClicked");
    EXPECT_EQ(closed, 1);
    // The manager is gone once the dispatch returns, so nothing after this point may use
    // `manager`.
    EXPECT_EQ(OnlinePlayManager::Instance(), nullptr);
}

TEST_F(LateJoin, LosingTheMasterOnThePanelLeavesForTheLobby) {
    Start("CustomWorld", false);
    // The state changes within the dispatch, but InRoom is read only after Pump, when the leave
    // has gone through the hub.
    EventBus::DispatchEvent("MasterClientSwitched");
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::ConnectingToLobby);
    Pump();
    EXPECT_FALSE(manager->Client()->InRoom());
}

}  // namespace

