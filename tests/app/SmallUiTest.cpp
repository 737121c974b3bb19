/*
 * Exercises small interface components and the file helpers next to them: the statistics overlay,
 * deleting and listing files by name, the version label, links and platform markers. Time and the
 * start of outside programs are replaced by lambdas, so the tests choose the clock and merely
 * record what would be opened. Those lambdas refer to local variables and must be removed before
 * their test returns. The file tests compare sets of names, as the order of a directory listing is
 * not fixed.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include "app/InfoPanel.h"
#include "app/MoreWorlds.h"
#include "app/OpenUrlOnClick.h"
#include "app/StatsMan.h"
#include "app/VersionText.h"
#include "app/platform/HideIfIOS.h"
#include "app/platform/HideIfNotIOS.h"
#include "app/platform/ShowIfWindows.h"
#include "app/services/DirectoryUtils.h"
#include "app/services/FileSizeUtils.h"
#include "core/EventBus.h"
#include "core/events/LuaConsoleMessageArgs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/app/services/ServicesFixture.h"

namespace fs = std::filesystem;

namespace {

using SmallUi = ServicesFixture;

TEST_F(SmallUi, StatsOverlayRefreshesAfterASecondWithTheLastFiveConsoleLines) {
    double now = 100.0;
    // The clock reads the local variable by reference, so time moves only where the test changes
    // it.
    StatsMan::Clock = [&] { return now; };
    auto* stats = GameObject::Create("DebugInfo")->AddComponent<StatsMan>();
    Frames(1);  // Start, and the first counted frame
    for (int i = 1; i <= 6; ++i) {
        LuaConsoleMessageArgs line;
        line.Message = "line " + std::to_string(i);
        EventBus::DispatchEvent("OnLuaConsoleMessage", line);
    }
    now += 0.5;
    // With the first frame this makes 48; the two single frames below bring the count to 50.
    Frames(47);
    EXPECT_EQ(stats->Overlay(), nullptr) << "nothing before a second has passed";
    now += 0.5;
    Frames(1);
    EXPECT_EQ(stats->Overlay(), nullptr) << "exactly a second is not past it";
    now += 0.25;
    Frames(1);  // the 50th frame in 1.25 s: 40 a second
    ASSERT_NE(stats->Overlay(), nullptr);
    EXPECT_EQ(stats->Overlay()->gameObject()->name(), "FPS Display");
    // The average is 50 frames / 1.25 s = 40, and one frame takes 1000 / 40 = 25 ms.
    EXPECT_EQ(stats->Overlay()->text(),
              "Time : 25 ms     Current FPS: 40     AvgFPS: 40\n"
              "Objects : 0     Active Objects : 0     My objects: 0\n"
              "\nLua console:\nline 2\nline 3\nline 4\nline 5\nline 6");

    // Disabling takes effect at once: the collected lines and the overlay are gone without another
    // frame.
    stats->SetEnabled(false);
    EXPECT_TRUE(stats->LuaLines.empty());
    EXPECT_EQ(stats->Overlay(), nullptr) << "the overlay goes with it";
    StatsMan::Clock = nullptr;
}

TEST_F(SmallUi, OnlyMatchingRegularFilesAreDeleted) {
    // A folder whose name matches the pattern, which must survive because it is not a regular
    // file.
    fs::create_directories(dir / "shots" / "sub.png");
    for (const char* f : {"a.png", "b.png", "keep.jpg", "png", "c.png.txt"}) std::ofstream(dir / "shots" / f) << "x";
    std::ofstream(dir / "outside.png") << "x";
    fs::create_symlink(dir / "outside.png", dir / "shots" / "link.png");
    // Only a.png and b.png count. "png" lacks the dot, "c.png.txt" ends differently, and the link
    // is neither followed nor removed.
    EXPECT_EQ(DirectoryUtils::DeleteMatchingFiles((dir / "shots").string(), "*.png"), 2);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir / "shots")) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"keep.jpg", "png", "c.png.txt", "sub.png", "link.png"}));
    EXPECT_TRUE(fs::exists(dir / "outside.png")) << "a link's target stays";

    EXPECT_TRUE(DirectoryUtils::EnsureDirectory((dir / "shots").string())) << "an existing folder";
    EXPECT_TRUE(fs::exists(dir / "shots" / "keep.jpg"));
    // Both missing levels are created in one call.
    EXPECT_TRUE(DirectoryUtils::EnsureDirectory((dir / "new" / "deep").string()));
    EXPECT_TRUE(fs::is_directory(dir / "new" / "deep"));
}

TEST_F(SmallUi, FilesByExtensionsArePlainCaseSensitiveEndings) {
    // "b.BMS" differs in case and "bms" has no dot, so neither matches. "a.bms.bms" contains the
    // ending twice but must be listed by its last one.
    for (const char* f : {"a.bms", "a.bms.bms", "b.BMS", "c.txt", "bms"}) std::ofstream(dir / f) << "x";
    auto files = FileSizeUtils::GetFilesByExtensions(dir.string(), {".bms", ".txt"});
    ASSERT_TRUE(files.has_value());
    std::set<std::string> names;
    for (const std::string& f : *files) names.insert(fs::path(f).filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"a.bms", "a.bms.bms", "c.txt"}));
    // A missing folder gives no list, so a caller can tell it from a folder without matches.
    EXPECT_EQ(FileSizeUtils::GetFilesByExtensions((dir / "missing").string(), {".bms"}), std::nullopt);
}

TEST_F(SmallUi, VersionLinksAndPlatformMarkers) {
    GameObject* label = GameObject::Create("Version");
    // The label stays inactive until its Text reference is set. The version is expected as soon as
    // the label becomes active, so the reference must be there by then.
    label->SetActive(false);
    auto* version = label->AddComponent<VersionText>();
    version->Text = label->AddComponent<Text>();
    label->SetActive(true);
    EXPECT_EQ(version->Text->text(), Application::version());

    std::vector<std::string> opened;
    // Records the last argument, which holds the address, and reports success without starting a
    // program.
    Application::SetProcessSpawner([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    auto* link = GameObject::Create("Link")->AddComponent<OpenUrlOnClick>();
    // The first click comes before a Url is given and must not reach the spawner.
    link->OnButtonClick();
    link->Url = "https://example.org/more";
    link->OnButtonClick();
    InfoPanel::PrivacyPolicyAddress.clear();
    GameObject::Create("Info")->AddComponent<InfoPanel>()->PrivacyPolicyClick();
    // The spawner refers to the local list, so it is removed before that list goes out of scope.
    Application::SetProcessSpawner(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/more"}) << "empty addresses open nothing";

    int more = 0;
    Subscription sub = EventBus::AddListener("MoreWorldsClicked", [&](const EventArgs&) { ++more; });
    GameObject::Create("More")->AddComponent<MoreWorlds>()->OnMoreClicked();
    EXPECT_EQ(more, 1);

    GameObject* iosOnly = GameObject::Create("IosOnly");
    iosOnly->AddComponent<HideIfNotIOS>();
    GameObject* notOnIos = GameObject::Create("NotOnIos");
    notOnIos->AddComponent<HideIfIOS>();
    GameObject* windows = GameObject::Create("Windows");
    // It starts hidden, so finding it still hidden shows that ShowIfWindows left it alone.
    windows->SetActive(false);
    GameObject::Create("Shower")->AddComponent<ShowIfWindows>()->ObjectsToShow.push_back(Ref<GameObject>(windows));
    // These three results belong to a platform that is neither iOS nor Windows.
    EXPECT_FALSE(iosOnly->activeSelf()) << "only this marker acts here";
    EXPECT_TRUE(notOnIos->activeSelf());
    EXPECT_FALSE(windows->activeSelf());
}

}  // namespace
