/*
 * Drives the online play canvas through panel navigation, widgets and stored settings, then checks
 * which panels, texts and connection states result. Settings and preferences are static or global,
 * so a test writes the values it depends on before it opens the canvas or panel again. That
 * reopening matters, because the screens take up their state when they become active. Connection
 * results are read after the network has been pumped, and timed texts after the engine has been
 * stepped.
 */
#include "engine/platform/Application.h"
#include "engine/ui/Dropdown.h"
#include "online/replication/ui/OnlineModsCanvas.h"
#include "online/session/OnlinePlayFront.h"
#include "online/session/OnlinePlayNavigation.h"
#include "online/session/ui/LobbyStats.h"
#include "tests/online/ui/OnlineScreens.h"

namespace {

class CanvasAndFront : public OnlineScreens {
protected:
    // Names come out in the order of this list, so comparing with a one-element vector proves both
    // that the expected panel shows and that the other four do not.
    std::vector<std::string> ShownPanels() {
        std::vector<std::string> out;
        for (const char* name : {"modeChoice", "front", "onlineplayConnecting", "onlineplayListOfRooms",
                                 "onlineplayRoomPanel"})
            if (Shown(name)) out.push_back(name);
        return out;
    }
};

TEST_F(CanvasAndFront, OpensAtTheModeChoiceAndAnUnknownPanelShowsNone) {
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"modeChoice"});
    OnlinePlayNavigation::ActivatePanel("onlineplayListOfRooms");
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"onlineplayListOfRooms"});

    // Declared before the token, so the vector is destroyed after it and the reference captured by
    // the callback stays valid throughout.
    std::vector<std::string> errorsLogged;
    CallbackToken log = Application::AddLogCallback([&](const std::string& m, const std::string&, LogType type) {
        if (type == LogType::Error) errorsLogged.push_back(m);
    });
    OnlinePlayNavigation::ActivatePanel("nope");
    // An unknown name still hides the panel that was open, here the list of rooms, instead of
    // leaving it up.
    EXPECT_TRUE(ShownPanels().empty());
    EXPECT_NE(std::find(errorsLogged.begin(), errorsLogged.end(), "no such panel"), errorsLogged.end());

    // Another panel is opened first, so a canvas that merely kept its last panel would fail the
    // check after reopening.
    OnlinePlayNavigation::ActivatePanel("onlineplayRoomPanel");
    canvas->SetActive(false);
    canvas->SetActive(true);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"modeChoice"}) << "every opening starts at the front";
}

// The build screen's controls give way to the online screens and come back when they close; what
// was hidden before stays hidden.
TEST_F(CanvasAndFront, TheCoveredControlsHideWhileTheCanvasShowsAndReturnAfter) {
    canvas->SetActive(false);
    GameObject* bar = GameObject::Create("BuildCanvas");
    GameObject* closed = GameObject::Create("Popup");
    closed->SetActive(false);
    auto* screens = canvas->GetComponent<OnlineModsCanvas>();
    // The list is filled while the canvas is closed, because the hiding happens as it becomes
    // active.
    screens->DisableOnEnable = {Ref<GameObject>(bar), Ref<GameObject>(closed)};
    canvas->SetActive(true);
    EXPECT_FALSE(bar->activeSelf());
    EventBus::DispatchEvent("CloseOnlineModsCanvas");
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(bar->activeSelf());
    // Inactive before the opening, so it must not be switched on with the rest of the list.
    EXPECT_FALSE(closed->activeSelf());
}

TEST_F(CanvasAndFront, TheModeChoiceFollowsTheRemoteSettings) {
    struct Case {
        int buildBattle, onlinePlay;
        bool battleShown, playShown;
        const char* why;
    };
    const Case cases[] = {
        {0, 0, false, false, "both off: only the message"},
        {1, 2, true, false, "a stored 2 is not on"},
        {0, 1, false, true, "online play only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PlayerPrefs::SetInt("rs_buildbattle", c.buildBattle);
        PlayerPrefs::SetInt("rs_onlineplay", c.onlinePlay);
        PlayerPrefs::SetString("rs_message", "hello players");
        // The order counts: the preferences are written, loaded into the settings, and only then
        // is the canvas reopened to show them.
        RemoteSettings::Instance()->LoadStored();
        canvas->SetActive(false);
        canvas->SetActive(true);
        EXPECT_EQ(Shown("BuildBattleButton"), c.battleShown);
        EXPECT_EQ(Shown("OnlinePlayButton"), c.playShown);
        EXPECT_EQ(TextOf("ModeChoiceMessage"), "hello players");
    }
}

TEST_F(CanvasAndFront, TheFrontsWidgetsDriveTheFront) {
    OnlineSettings::FixedRegion = "zz";
    OnlinePlayNavigation::ActivatePanel("front");
    auto* front = Find("front")->GetComponent<OnlinePlayFront>();
    // The front is already open with its earlier options, so it is closed and opened again to fill
    // the dropdown from these.
    front->RegionOptions = {"auto", "eu", "us"};
    Find("front")->SetActive(false);
    Find("onlineplayConnecting");  // keep the canvas as is
    OnlinePlayNavigation::ActivatePanel("front");
    auto* region = Find("RegionDropdown")->GetComponent<Dropdown>();
    EXPECT_EQ(region->value(), 0) << "a stored region that matches nothing picks the first option";
    EXPECT_EQ(OnlineSettings::FixedRegion, "");
    // Index 2 of auto, eu, us is "us", and the choice is stored at once.
    ASSERT_TRUE(UiEvents::ChooseNamed("RegionDropdown", 2));
    EXPECT_EQ(OnlineSettings::FixedRegion, "us");
    ASSERT_TRUE(UiEvents::ChooseNamed("RegionDropdown", 0));
    EXPECT_EQ(OnlineSettings::FixedRegion, "") << "\"auto\" clears the region";

    auto* field = Find("NicknameField")->GetComponent<InputField>();
    field->SetText("ab");
    ASSERT_TRUE(UiEvents::ClickNamed("NextButton"));
    // A search limited to position 0 works as a starts-with test. The first click only corrects
    // the name and leaves the manager unconnected; the second accepts the corrected name, stores
    // it and connects.
    EXPECT_EQ(field->text().rfind("User", 0), 0u) << "a two-character name is replaced in the field";
    ASSERT_NE(OnlinePlayManager::Instance(), nullptr);
    EXPECT_EQ(OnlinePlayManager::Instance()->CurrentState, OnlinePlayState::NotConnected);
    ASSERT_TRUE(UiEvents::ClickNamed("NextButton"));
    EXPECT_EQ(PlayerPrefs::GetString("nickname"), field->text());
    Pump();
    EXPECT_EQ(OnlinePlayManager::Instance()->CurrentState, OnlinePlayState::ConnectedToLobby);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"onlineplayListOfRooms"});
}

TEST_F(CanvasAndFront, LobbyStatsChangeAtMostEveryFiveSecondsAndAreEmptyWhileHidden) {
    ToLobby();
    Text* stats = Find("LobbyStatsText")->GetComponent<Text>();
    EXPECT_EQ(stats->text().rfind("Players: ", 0), 0u);
    EXPECT_NE(stats->text().find("\nRooms: "), std::string::npos);
    // Any rewrite replaces the marker, so its survival shows that no update has happened.
    stats->SetText("marker");
    const float start = Time::time();
    while (Time::time() - start < 4.9f) {
        Engine::Step(0.1f);
        ASSERT_EQ(stats->text(), "marker");
    }
    // The loop ends at about 4.9 seconds; five more steps of 0.1 reach about 5.4, past the limit.
    for (int i = 0; i < 5; ++i) Engine::Step(0.1f);
    EXPECT_NE(stats->text(), "marker") << "rewritten once the five seconds are up";
    OnlinePlayNavigation::ActivatePanel("onlineplayRoomPanel");
    EXPECT_EQ(stats->text(), "");
}

}  // namespace
