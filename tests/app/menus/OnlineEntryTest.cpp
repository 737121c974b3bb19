/*
 * Checks the way from the play screen to the online screens and back, and that the buttons of the
 * menu screens do not overlap. Settings are stored in PlayerPrefs under "rs_" keys before the menu
 * opens, and the screens must then show or hide their parts accordingly. MenuScene::PrepareOnline
 * is replaced by a counter, so a test can tell how often a click prepared the online part.
 */
#include "app/menus/LoadOrNewMenu.h"

#include "MenuFixture.h"
#include "engine/platform/PlayerPrefs.h"
#include "app/services/RatePromptPrefs.h"
#include "app/services/RemoteSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {

// The play screen's online entry, with the remote settings the menu holds as stored values.
class OnlineEntry : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Marks the splash as already run, which keeps its timed start decision out of these
        // tests.
        SplashPanel::StartedOnce = true;
        RemoteSettings::HasSettingsServer = true;  // the stored values rule, not the address
        MenuScene::PrepareOnline = [this] { ++prepared; };
    }
    void TearDown() override {
        // The hook is static and captures this fixture, so it must not outlive it.
        MenuScene::PrepareOnline = nullptr;
        RemoteSettings::HasSettingsServer = false;
        MenuFixture::TearDown();
    }
    void OpenPlayScreen() {
        Visit();
        Click("PlayButton");
        ASSERT_TRUE(Shown("LoadOrNewCanvas"));
    }
    int prepared = 0;
};

TEST_F(OnlineEntry, TheButtonOpensTheOnlineScreensOfferingWhatTheSettingsSayAndEscapeLeadsBack) {
    PlayerPrefs::SetInt("rs_onlineplay", 1);
    PlayerPrefs::SetInt("rs_buildbattle", 0);
    PlayerPrefs::SetInt("rs_highlight_online", 1);
    PlayerPrefs::SetString("rs_message", "Rooms are open");
    // The highlight needs the setting as well as the time: the test after this one has a longer
    // time, 5000, but no stored highlight, and there it stays hidden.
    RatePromptPrefs::SetTimeSpent(1801);
    OpenPlayScreen();
    // The test creates no RemoteSettings of its own, so the single one found came with the menu.
    EXPECT_EQ(GameObject::FindObjectsOfType<RemoteSettings>().size(), 1u);
    EXPECT_TRUE(Shown("OnlineHighlight")) << "a long-time player with the highlight on";
    EXPECT_EQ(GameObject::Find("OnlineButton")->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text(),
              "Play online");

    Click("OnlineButton");
    Engine::Step(0.02f);
    EXPECT_EQ(prepared, 1);
    EXPECT_FALSE(Shown("LoadOrNewCanvas"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    ASSERT_TRUE(Shown("modeChoice"));
    EXPECT_TRUE(Shown("OnlinePlayButton"));
    EXPECT_FALSE(Shown("BuildBattleButton"));
    EXPECT_EQ(TextOf("ModeChoiceMessage"), "Rooms are open");

    PressEscape();
    EXPECT_FALSE(Shown("modeChoice"));
    EXPECT_TRUE(Shown("LoadOrNewCanvas")) << "the first online panel leads back to the play screen";
    PressEscape();
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("LoadOrNewCanvas"));

    // A deeper panel does not close the screens on Escape.
    Click("PlayButton");
    Click("OnlineButton");
    Engine::Step(0.02f);
    Click("OnlinePlayButton");
    Engine::Step(0.02f);
    // Fatal on purpose: the Escape check below means something only while the deeper panel is
    // really open.
    ASSERT_TRUE(Shown("front"));
    PressEscape();
    EXPECT_TRUE(Shown("OnlineModsCanvas"));
    EXPECT_FALSE(Shown("LoadOrNewCanvas"));
}

TEST_F(OnlineEntry, WithEverythingOffTheScreensShowOnlyTheMessage) {
    RatePromptPrefs::SetTimeSpent(5000);
    // No "rs_" value is stored in this test, so the screens run on the defaults, which offer
    // neither mode.
    OpenPlayScreen();
    EXPECT_FALSE(Shown("OnlineHighlight"));
    Click("OnlineButton");
    Engine::Step(0.02f);
    ASSERT_TRUE(Shown("modeChoice"));
    EXPECT_FALSE(Shown("OnlinePlayButton"));
    EXPECT_FALSE(Shown("BuildBattleButton"));
}

}  // namespace

// Several screens' buttons are added by the panels that own them: none may cover another.
TEST_F(OnlineEntry, NoButtonOfAMenuScreenCoversAnother) {
    PlayerPrefs::SetInt("rs_onlineplay", 1);
    const auto noOverlap = [](const char* screen) {
        GameObject* root = GameObject::Find(screen);
        ASSERT_NE(root, nullptr) << screen;
        std::vector<std::pair<std::string, Rect>> shown;
        for (Button* b : root->GetComponentsInChildren<Button>())
            if (auto* r = b->GetComponent<RectTransform>()) shown.emplace_back(b->gameObject()->name(), r->screenRect());
        // Compares each pair once: three buttons give the pairs 0-1, 0-2 and 1-2. Starting at i +
        // 1 also keeps a button from being compared with itself, which would count as an overlap.
        // Buttons without a RectTransform were left out above.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i].second.Overlaps(shown[j].second))
                    << screen << ": " << shown[i].first << " and " << shown[j].first;
    };
    // Each screen is measured while it is the open one, so the clicks between the checks have to
    // stay in this order.
    Visit();
    noOverlap("MainMenuPanel");
    Click("PlayButton");
    noOverlap("LoadOrNewCanvas");
    Click("NewGameButton");
    noOverlap("SelectWorldCanvas");
}
