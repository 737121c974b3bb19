/*
 * Checks how the menu comes up in a run: the splash wait and the start chosen by a remote value,
 * the setup done once, adverts on later visits, translations, the way back by Escape and the sound
 * switch. ScriptedConfig and CountingAds take the place of the outside services and call back
 * within the same call. SplashPanel::StartedOnce steers the tests: left false, the splash takes
 * part, and set to true beforehand, it stays out. Results come from the screen, the `events` and
 * `loaded` lists and the counters of the two classes.
 */
#include <map>
#include <optional>

#include "MenuFixture.h"
#include "app/menus/LoadOrNewMenu.h"
#include "app/services/AnalyticsService.h"
#include "app/services/IAdProvider.h"
#include "app/services/IRemoteConfig.h"
#include "app/services/LanguageSettings.h"
#include "app/services/RatePromptPrefs.h"
#include "core/tools/DragPlaceTool.h"
#include "engine/net/CustomTypes.h"
#include "engine/platform/QualitySettings.h"
#include "mods/RootSummary.h"
#include "engine/ui/Slider.h"
#include "tutorial/TutorialManager.h"

namespace {

// A remote configuration whose values the test sets.
class ScriptedConfig final : public IRemoteConfig {
public:
    // Reports success at once; the counter shows how often the start of analytics reached the
    // configuration.
    void CheckDependencies(std::function<void(std::string)> done) override {
        ++checks;
        done("available");
    }
    void SetDefaults(std::map<std::string, std::string>, std::function<void()> done) override { done(); }
    void Fetch(std::function<void(TaskOutcome)> done) override { done(TaskOutcome::Completed); }
    LastFetch LastFetchInfo() const override { return {}; }
    void Activate(std::function<void()> done) override { done(); }
    // An unset key gives nullopt, not an empty string, so a caller can tell a missing value from
    // an empty one.
    std::optional<std::string> GetString(std::string_view key) const override {
        const auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::map<std::string, std::string> values;
    int checks = 0;
};

// An advert service that counts its consent dialogs and answers them.
class CountingAds final : public IAdProvider {
public:
    void Initialize(Listener) override {}
    std::string Name() const override { return "Counting"; }
    // Never ready, so no advert runs through this class; requests are seen through the fixture's
    // presenter instead.
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial() override {}
    bool IsRewardedReady() override { return false; }
    void ShowRewarded() override {}
    // Answers before returning, so whatever waits for the consent goes on in the same frame.
    void ShowConsentDialog(std::function<void()> answered) override {
        ++consentDialogs;
        answered();
    }
    int consentDialogs = 0;
};

class StartOfRun : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Both services are given pointers to members of this fixture. They are set after the base
        // SetUp, because that resets AdsManager, and taken back in TearDown before the members are
        // destroyed.
        AnalyticsService::SetRemoteConfig(&config);
        AdsManager::SetProvider(&ads);
        TutorialManager::ActivateTutorial = false;
        DragPlaceTool::PlaceOne = false;
    }
    void TearDown() override {
        AdsManager::SetProvider(nullptr);
        AnalyticsService::SetRemoteConfig(nullptr);
        TutorialManager::ActivateTutorial = false;
        DragPlaceTool::PlaceOne = false;
        MenuFixture::TearDown();
    }
    ScriptedConfig config;
    CountingAds ads;
};

TEST_F(StartOfRun, TheSplashWaitsFiveSecondsForNewPlayersThenFollowsTheRemoteValue) {
    struct Case {
        float timeSpent;
        std::optional<float> configAt;  // when the configuration arrives; none: never
        const char* value;
        std::vector<std::string> worlds;  // opened at the decision
        int consentDialogs;
        // Null only in the row that leaves the loop body early, before the events are counted.
        const char* event;
    };
    // A known value that arrives in time opens its world, and an unknown one ends in "base". No
    // arrival, or one at 6 seconds, ends in "base_notloaded" whatever the value says. The rows
    // with 120 and 121 mark the border: 120 still waits, 121 skips the splash.
    const Case cases[] = {
        {0, 2.0f, "tutorial_first", {"LevelCore", "StudioLight"}, 0, "tutorial_first"},
        {120, 2.0f, "bigworld_first", {"LevelCore", "BigWorld"}, 0, "bigworld_first"},
        {0, 2.0f, "something new", {}, 1, "base"},
        {0, std::nullopt, "tutorial_first", {}, 1, "base_notloaded"},
        {0, 6.0f, "tutorial_first", {}, 1, "base_notloaded"},  // too late for the splash
        {121, std::nullopt, "tutorial_first", {}, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " spent " + std::to_string(c.timeSpent));
        // The calls name MenuFixture, so this class's own SetUp does not run and both services
        // have to be set again below. The first TearDown undoes the SetUp of the test itself, and
        // the last SetUp is undone by the test's TearDown, so the pairs stay balanced.
        MenuFixture::TearDown();  // a new run
        MenuFixture::SetUp();
        AnalyticsService::SetRemoteConfig(&config);
        AdsManager::SetProvider(&ads);
        events.clear();
        loaded.clear();
        ads.consentDialogs = 0;
        config.values = {{"tutorial_flow3", c.value}};
        RatePromptPrefs::SetTimeSpent(c.timeSpent);
        // Taken before Visit, whose frames therefore count towards the wait. The checks at 4.9 and
        // 5.05 seconds leave room for those few frames.
        const float start = Time::time();
        Visit();
        if (c.timeSpent > 120) {
            EXPECT_FALSE(Shown("SplashPanel")) << "no wait";
            EXPECT_EQ(ads.consentDialogs, c.consentDialogs);
            EXPECT_TRUE(loaded.empty());
            continue;
        }
        EXPECT_TRUE(Shown("SplashPanel"));
        if (c.configAt && *c.configAt < 5) {
            AdvanceTo(start + *c.configAt);
            EventBus::DispatchEvent("RemoteConfigFetchedAndActivated");
        }
        AdvanceTo(start + 4.9f);
        EXPECT_TRUE(Shown("SplashPanel")) << "the arrival does not cut the wait short";
        // The slider shows the share of the wait that has passed: 4.9 / 5 = 0.98.
        EXPECT_NEAR(GameObject::Find("SplashSlider")->GetComponent<Slider>()->value(), 0.98f, 0.02f);
        EXPECT_EQ(ads.consentDialogs, 0);
        AdvanceTo(start + 5.05f);
        EXPECT_FALSE(Shown("SplashPanel"));
        // The late row sends its event right after the splash has ended, not at 6 seconds. It must
        // neither open a world nor add a second start event.
        if (c.configAt && *c.configAt >= 5) EventBus::DispatchEvent("RemoteConfigFetchedAndActivated");
        Engine::Step(0.02f);
        Engine::Step(0.02f);
        EXPECT_EQ(loaded, c.worlds);
        EXPECT_EQ(ads.consentDialogs, c.consentDialogs);
        EXPECT_EQ(Count(events, c.event), 1);
        // The value alone is not enough: rows with the same value but no timely arrival do not
        // start the tutorial.
        if (std::string(c.value) == "tutorial_first" && c.configAt && *c.configAt < 5) {
            EXPECT_TRUE(TutorialManager::ActivateTutorial);
            EXPECT_TRUE(DragPlaceTool::PlaceOne);
            EXPECT_EQ(SaveManager::Instance().SaveName, "互动教程");
        }
    }
}

TEST_F(StartOfRun, ASecondVisitShowsNoSplashLogicAndAsksForTheMainMenuAdvert) {
    RatePromptPrefs::SetTimeSpent(0);
    Visit();
    EXPECT_TRUE(MainMenu::SetUpDone);
    EXPECT_EQ(config.checks, 1) << "the first showing starts analytics";
    EXPECT_TRUE(adverts.empty()) << "the first menu of a run shows no advert";
    EXPECT_TRUE(CustomTypes::Make(RootSummary{}).has_value()) << "record types registered";
    // The name of the graphics tier itself serves as the event name, sent once on the first visit.
    EXPECT_EQ(Count(events, std::string(QualitySettings::graphicsTierName())), 1);

    for (int visit = 2; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        ads.consentDialogs = 0;
        // Sets the last advert 1000 seconds back before each visit, so a short gap between the
        // visits cannot suppress the request.
        AdsManager::LastInterstitialTime = Time::time() - 1000;
        Visit();
        EXPECT_FALSE(Shown("SplashPanel")) << "hidden by the menu";
        // Six seconds exceed the five of the splash, so a splash that ran again would have decided
        // by now.
        AdvanceTo(Time::time() + 6);
        EXPECT_EQ(ads.consentDialogs, 0) << "the splash decided once";
        EXPECT_TRUE(loaded.empty());
        EXPECT_EQ(config.checks, 1);
        EXPECT_EQ(adverts.back(), "mainmenu");
    }
    // One advert each for visits 2 and 3, none for the first.
    EXPECT_EQ(adverts.size(), 2u);
}

TEST_F(StartOfRun, EachVisitReadsTheTranslationsAndEscapeLeadsBackScreenByScreen) {
    SplashPanel::StartedOnce = true;
    MainMenu::ApplyTranslations();
    // The text is changed after the translations were applied, so finding it on the button shows
    // that the visit reads the current table.
    Localization::SetText("English", "MainMenu.Play", "Play now");
    Visit();
    EXPECT_EQ(GameObject::Find("PlayButton")->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text(),
              "Play now");
    EXPECT_FALSE(SaveManager::Instance().LoadAfterScene);

    Click("PlayButton");
    EXPECT_TRUE(Shown("LoadOrNewCanvas"));
    Click("LoadGameButton");
    EXPECT_TRUE(Shown("SlotsCanvas"));
    EXPECT_FALSE(Shown("LoadOrNewCanvas"));
    PressEscape();
    EXPECT_FALSE(Shown("SlotsCanvas"));
    EXPECT_TRUE(Shown("LoadOrNewCanvas")) << "one press, one screen";
    PressEscape();
    EXPECT_FALSE(Shown("LoadOrNewCanvas"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
    Click("LanguageButton");
    EXPECT_TRUE(Shown("LanguageSelectCanvas"));
    PressEscape();
    EXPECT_FALSE(Shown("LanguageSelectCanvas"));
    // A pick rebuilds the menu in the new language.
    Click("LanguageButton");
    Click("GermanButton");
    // The pick takes effect over the next frames, in which the menu is built anew; objects found
    // before must not be reused.
    Engine::Step(0.02f);
    Engine::Step(0.02f);
    EXPECT_EQ(LanguageSettings::GetCurrentLanguage(), int(SystemLanguage::German));
    EXPECT_FALSE(Shown("LanguageSelectCanvas")) << "a new menu, picker closed";
    EXPECT_TRUE(Shown("MainMenuPanel"));
    // No back button is clicked in this test, so the second event comes from Escape: the key
    // reports the same event as the button, and only once.
    for (const char* e : {"LoadGame clicked", "back from loadornew clicked"}) EXPECT_EQ(Count(events, e), 1) << e;
}

TEST_F(StartOfRun, TheSoundButtonFlipsTheStoredAudioSetting) {
    SplashPanel::StartedOnce = true;
    Visit();
    // Finds the label anew at each call, so it reads what is on the button at that moment.
    const auto caption = [] {
        return GameObject::Find("SoundButton")->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text();
    };
    EXPECT_EQ(caption(), Localization::Translate("MainMenu.SoundOn").value());
    Click("SoundButton");
    // The default is 1, so only a stored 0 passes; a click that changed nothing but the caption
    // would fail here.
    EXPECT_EQ(PlayerPrefs::GetInt("audio", 1), 0);
    EXPECT_EQ(caption(), Localization::Translate("MainMenu.SoundOff").value());
}

}  // namespace
