/*
 * Runs the installation of the app's services against controlled language variables and stored
 * preferences, then looks at what it left behind. One test follows the choice of language from
 * preference and device to the translated text. The other calls the hooks that the installation
 * puts into the save manager and the analytics service. Both hooks outlive a test, so the fixture
 * takes them out again.
 */
#include <cstdlib>

#include "app/ServicesSetup.h"
#include "app/services/AnalyticsService.h"
#include "app/services/LanguageSettings.h"
#include "core/EventBus.h"
#include "saves/SaveManager.h"
#include "tests/app/services/ServicesFixture.h"

namespace {

class Setup : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Only variables that were set are remembered. All three are then removed, so the language
        // of the machine running the tests can't decide a case.
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* old = std::getenv(v)) saved_.emplace_back(v, old);
            unsetenv(v);
        }
    }
    void TearDown() override {
        // Removing first matters for a variable that was unset before the test: it has no entry in
        // saved_ and would otherwise keep the test's value.
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
        SaveManager::Instance().Localize = nullptr;
        AnalyticsService::FetchedAndActivated = nullptr;
        ServicesFixture::TearDown();
    }
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(Setup, TheStoredLanguageWinsAndTheDevicesIsTakenOnlyWhileNoneWasChosen) {
    struct Case {
        int stored;           // -1: none
        const char* device;   // LANG
        const char* want;
        int wantStored;
        const char* why;
    };
    const Case cases[] = {
        {-1, "de_DE.UTF-8", "German", 15, "a supported device language is taken"},
        {-1, "es_ES.UTF-8", "English", -1, "an unsupported one is not, and is tried again next start"},
        {30, "de_DE.UTF-8", "Russian", 30, "a chosen language stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PlayerPrefs::DeleteAll();
        Localization::Clear();
        // With -1 neither key is written, which is the state of a first start.
        if (c.stored >= 0) {
            PlayerPrefs::SetInt("CurrentLanguage", c.stored);
            PlayerPrefs::SetInt("languageset", 1);
        }
        setenv("LANG", c.device, 1);
        ServicesSetup::Install();
        EXPECT_EQ(Localization::GetLanguage(), c.want);
        // The default of -1 makes "nothing stored" comparable with the table: es_ES must leave -1,
        // while de_DE must store 15.
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLanguage", -1), c.wantStored);
        EXPECT_EQ(Localization::Translate("Item.Hammer"), "Hammer") << "a column not shipped reads English";
    }
}

TEST_F(Setup, SaveMessagesAndTheRemoteConfigurationGoThroughTheApp) {
    ServicesSetup::Install();
    ASSERT_TRUE(SaveManager::Instance().Localize);
    // The placeholders come back unfilled; this hook only looks up the text.
    EXPECT_EQ(SaveManager::Instance().Localize("Slots.MapNotInstalled"),
              "The map {1} ({0}) is not installed, so this save can't be opened.");
    EXPECT_EQ(SaveManager::Instance().Localize("Slots.NoSuchKey"), "Slots.NoSuchKey")
        << "an error message without text still names itself";

    int heard = 0;
    Subscription sub = EventBus::AddListener("RemoteConfigFetchedAndActivated", [&](const EventArgs&) { ++heard; });
    ASSERT_TRUE(AnalyticsService::FetchedAndActivated);
    // Calling the hook directly stands for a finished fetch, and the event must arrive exactly
    // once.
    AnalyticsService::FetchedAndActivated();
    EXPECT_EQ(heard, 1);
}

}  // namespace
