/*
 * Checks small services that turn files, folders and stored preferences into simple answers: size
 * texts, whether a map is installed, whether the rating prompt is due and what the remote settings
 * say. Most tests walk a table of cases and name the current one through SCOPED_TRACE, so a
 * failure shows which row broke. The fixture gives them a data folder of their own. Several inputs
 * are static members that survive a test, so the tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/services/FileSizeUtils.h"
#include "app/services/MapFolderUtils.h"
#include "app/services/RemoteSettings.h"
#include "engine/platform/Application.h"
#include "app/services/RatePromptPrefs.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty scene, cleared preferences and a temporary folder set as the persistent
// data path.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("small-services-" + std::to_string(getpid()));
        fs::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        // The preferences are cleared and unloaded while their data folder still exists; the
        // folder is deleted last.
        PlayerPrefs::Unload();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST(FileSizeUtils, FormatsWithTheLargestUnitAndOneDecimalAtMost) {
    struct Case {
        uint64_t bytes;
        const char* want;
    };
    // The unit changes at each factor of 1024: 1536 / 1024 gives 1.5 KB, and a whole number drops
    // its decimal. The unit is picked before rounding, which is why 1048575 stays in KB. With TB
    // as the last unit, 2^50 / 2^40 is written as 1024 TB.
    const Case cases[] = {
        {0, "0 B"},           {1023, "1023 B"},        {1024, "1 KB"},
        {1536, "1.5 KB"},     {1048576, "1 MB"},       {1048575, "1024 KB"},  // 1023.999 rounds up in its unit
        {uint64_t(1) << 40, "1 TB"}, {uint64_t(1) << 50, "1024 TB"},         // no unit past TB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FileSizeUtils::FormatByteCount(c.bytes), c.want);
    }
}

TEST_F(DataFolder, FileSizeOfAFileAndOfAMissingOne) {
    // The unnamed stream closes at the end of this statement, so all 1536 bytes are in the file
    // before its size is read.
    std::ofstream(dir / "f.bin") << std::string(1536, 'x');
    EXPECT_EQ(FileSizeUtils::FormatFileSize((dir / "f.bin").string()), "1.5 KB");
    // A missing file has no size at all, which differs from the "0 B" of an empty one.
    EXPECT_EQ(FileSizeUtils::FormatFileSize((dir / "none").string()), std::nullopt);
}

TEST_F(DataFolder, AMapIsInstalledOnlyAsOnePlainFolderName) {
    // The targets of the refused ids exist on disk: "outside" next to maps, and a/b inside it.
    // Those ids must therefore fail because of their form, and a plain existence check would not
    // pass this table.
    fs::create_directories(dir / "maps" / "m1");
    fs::create_directories(dir / "outside");
    fs::create_directories(dir / "maps" / "a" / "b");
    std::ofstream(dir / "maps" / "file") << "x";
    struct Case {
        const char* id;
        bool want;
        const char* why;
    };
    const Case cases[] = {
        {"m1", true, "a folder of that name"},
        {"M1", false, "exact name"},
        {"file", false, "a file is no map"},
        {"../outside", false, "no way out of the folder"},
        {"a/b", false, "one name, not a path"},
        {"..", false, "the parent"},
        {".", false, "the folder itself"},
        {"", false, "no id"},
        {"m1\n", false, "a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(MapFolderUtils::IsMapInstalled(c.id, "maps"), c.want);
    }
}

TEST_F(DataFolder, TheRatePromptIsDueAfterAnHourOfPlayOnceARun) {
    // Times are in seconds of play, and the comparison is strict. With the prompt last shown at
    // 3600, a time of 7000 leaves 3400 and is too early, while 7300 leaves 3700 and is due. Each
    // later row is far past the hour and has one blocking condition set, so that condition alone
    // must hold the prompt back.
    struct Case {
        float spent, lastShown;
        int rated, never;
        bool shownThisRun, tutorial;
        bool due;
        const char* why;
    };
    const Case cases[] = {
        {3600, 0, 0, 0, false, false, false, "an hour is not yet above an hour"},
        {3601, 0, 0, 0, false, false, true, "first time, past the hour"},
        {7000, 3600, 0, 0, false, false, false, "less than another hour since it showed"},
        {7300, 3600, 0, 0, false, false, true, "another hour since it showed"},
        {9000, 0, 1, 0, false, false, false, "rated"},
        {9000, 0, 0, 1, false, false, false, "never ask again"},
        {9000, 0, 0, 0, true, false, false, "already shown this run"},
        {9000, 0, 0, 0, false, true, false, "in the tutorial"},
    };
    // 2000 MB or less never gets the prompt.
    for (const int megabytes : {2000, 3000}) {
        // The value is captured by copy because the hook stays installed after the loop variable
        // is gone, until it is cleared below.
        RatePromptPrefs::SystemMemoryMb = [megabytes] { return megabytes; };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + ", " + std::to_string(megabytes) + " MB");
            PlayerPrefs::DeleteAll();
            RatePromptPrefs::SetTimeSpent(c.spent);
            PlayerPrefs::SetFloat("last_rate_popup_time", c.lastShown);
            PlayerPrefs::SetInt("rated", c.rated);
            PlayerPrefs::SetInt("dont_show_again_rate", c.never);
            RatePromptPrefs::ShownThisRun = c.shownThisRun;
            // The column "due" describes the machine with 3000 MB; at 2000 MB the same rows must
            // all give false.
            EXPECT_EQ(RatePromptPrefs::ShouldShowRatePopup(c.tutorial), c.due && megabytes > 2000);
        }
    }
    // Both are static, so a value left here would reach whatever runs next in this process.
    RatePromptPrefs::SystemMemoryMb = nullptr;
    RatePromptPrefs::ShownThisRun = false;
}

TEST_F(DataFolder, RemoteSettingsReadTheStoredValues) {
    // A stored value of -1, or a null date, means the key is not written. Dates read as day,
    // month, year: "03/02/2023" becomes {3, 2, 2023}. Absent, wrongly ordered and impossible dates
    // all give the default {14, 1, 2022}.
    struct Case {
        int buildBattle, onlinePlay, highlight;
        const char* saleDate;
        bool wantBattle, wantPlay, wantHighlight;
        RemoteSettings::Date wantDate;
        const char* why;
    };
    const Case cases[] = {
        {-1, -1, -1, nullptr, false, false, false, {14, 1, 2022}, "nothing stored: all off"},
        {1, 1, 1, "03/02/2023", true, true, true, {3, 2, 2023}, "switches on only for 1"},
        {2, 0, 1, "2023-02-03", false, false, true, {14, 1, 2022}, "2 is off; a year-first date is not read"},
        {1, 1, 1, "31/02/2023", true, true, true, {14, 1, 2022}, "no such day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PlayerPrefs::DeleteAll();
        if (c.buildBattle >= 0) PlayerPrefs::SetInt("rs_buildbattle", c.buildBattle);
        if (c.onlinePlay >= 0) PlayerPrefs::SetInt("rs_onlineplay", c.onlinePlay);
        if (c.highlight >= 0) PlayerPrefs::SetInt("rs_highlight_online", c.highlight);
        if (c.saleDate) PlayerPrefs::SetString("rs_saledate", c.saleDate);
        // The component of the previous case has to go first. While it lives it remains the
        // instance, and a new one would remove itself, as the end of this test shows.
        Engine::Reset();
        // The values are read as the component is added, with no engine step in between, so the
        // preferences must be written before this line.
        auto* settings = GameObject::Create("RemoteSettings")->AddComponent<RemoteSettings>();
        EXPECT_EQ(RemoteSettings::Instance(), settings);
        EXPECT_EQ(settings->BuildBattle, c.wantBattle);
        EXPECT_EQ(settings->OnlinePlay, c.wantPlay);
        EXPECT_EQ(settings->HighlightOnline, c.wantHighlight);
        EXPECT_EQ(settings->SaleDate, c.wantDate);
    }
    // The component of the last case is still alive here and serves as the first one.
    RemoteSettings* first = RemoteSettings::Instance();
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<RemoteSettings>();
    EXPECT_EQ(RemoteSettings::Instance(), first) << "a second one removes itself";
}

// No settings server means nothing is fetched: online play is there whenever an online address is
// set. Once a server is set, what it stored rules.
TEST_F(DataFolder, WithoutASettingsServerOnlinePlayFollowsTheOnlineAddress) {
    // The third row of interest is a stored 0 without a server: it is ignored, and the address
    // alone switches play on. With a server the address no longer counts, so a stored 1 is enough
    // and a missing value means off.
    struct Case {
        bool server, address;
        int stored;
        bool want;
    };
    const Case cases[] = {
        {false, true, -1, true}, {false, true, 0, true},  {false, false, -1, false},
        {true, true, -1, false}, {true, true, 0, false},  {true, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.server) + std::to_string(c.address) + std::to_string(c.stored));
        PlayerPrefs::DeleteAll();
        if (c.stored >= 0) PlayerPrefs::SetInt("rs_onlineplay", c.stored);
        // Both switches are set before the component is added, because OnlinePlay is checked
        // straight after that.
        RemoteSettings::HasSettingsServer = c.server;
        RemoteSettings::OnlineAddressSet = c.address;
        Engine::Reset();
        EXPECT_EQ(GameObject::Create("RemoteSettings")->AddComponent<RemoteSettings>()->OnlinePlay, c.want);
    }
    RemoteSettings::HasSettingsServer = false;
    RemoteSettings::OnlineAddressSet = false;
}

}  // namespace
