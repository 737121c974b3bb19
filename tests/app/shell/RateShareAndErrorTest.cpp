/*
 * Plays the user's part against the shell's popups, share button and dialogs, with simulated keys
 * and clicks on named buttons. Events dispatched on the bus open the popups, which tests look up
 * by name in the scene; results are read from preferences, analytics events, logs and files in the
 * data folder. No browser or share sheet really opens: the fixture's process spawner records the
 * last argument of each command, and a recording sheet keeps what is shared. The spawner and the
 * rate prompt's state are static, so teardown puts them back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/services/RatePromptPrefs.h"
#include "app/shell/AndroidDialog.h"
#include "app/shell/CaptureAndShareImage.h"
#include "app/shell/ErrorDisplay.h"
#include "app/shell/IShareSheet.h"
#include "app/shell/RateEventHandler.h"
#include "app/shell/SaveScreenshot.h"
#include "app/shell/ShellServices.h"
#include "app/shell/SocialButtons.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "online/session/ui/OnlinePlayOnError.h"
#include "ShellFixture.h"

namespace fs = std::filesystem;

namespace {

class RecordingShareSheet final : public IShareSheet {
public:
    void Share(const std::string& file, const std::string& text, const std::string& title,
               const std::string& subject) override {
        shares.push_back({file, text, title, subject});
    }
    std::vector<std::vector<std::string>> shares;
};

class ShellViews : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Screen::SetSize(64, 48);
        EventBus::Instance();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        ShellServices::AddCanvasViews(canvas->transform());
        RatePromptPrefs::ShownThisRun = false;
        // A fixed figure keeps the prompt's decision from depending on the memory of the machine
        // running the tests.
        RatePromptPrefs::SystemMemoryMb = [] { return 3000; };
        Engine::Step(0.02f);
        opened.clear();
        // Returning true tells the caller that the command started. The last argument is the one
        // kept, as that is where the page's address stands.
        Application::SetProcessSpawner([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override {
        // The spawner captures this fixture, so it must not outlive it.
        Application::SetProcessSpawner(nullptr);
        RatePromptPrefs::SystemMemoryMb = nullptr;
        RatePromptPrefs::ShownThisRun = false;
        ShellFixture::TearDown();
    }
    static bool Shown(const char* name) {
        GameObject* go = GameObject::Find(name);
        // Asks for the whole hierarchy, so a popup that is active itself but sits under a hidden
        // parent counts as not shown, as does one that doesn't exist.
        return go && go->activeInHierarchy();
    }
    // The press and the release each get a frame, so a second call registers as a new press.
    static void PressEscape() {
        InputInjector::KeyDown(KeyCode::Escape);
        Engine::Step(0.02f);
        InputInjector::KeyUp(KeyCode::Escape);
        Engine::Step(0.02f);
    }
    GameObject* canvas = nullptr;
    std::vector<std::string> opened;
};

TEST_F(ShellViews, TheRatePromptComesAfterAnHourAndNeverOrRateEndItForGood) {
    // Just past the first hour, 3600 seconds.
    RatePromptPrefs::SetTimeSpent(3700);
    ASSERT_TRUE(RatePromptPrefs::ShouldShowRatePopup(false));
    EventBus::DispatchEvent("ShowRatePopup");
    EXPECT_TRUE(Shown("RatePopup"));
    EXPECT_EQ(Count(events, "show rate popup"), 1);
    // Showing the popup stores the play time, and the next hour is counted from there.
    EXPECT_FLOAT_EQ(RatePromptPrefs::GetLastPopupTime(), 3700);
    EXPECT_FALSE(RatePromptPrefs::ShouldShowRatePopup(false)) << "once a run";
    PressEscape();
    EXPECT_FALSE(Shown("RatePopup"));
    EXPECT_FALSE(RatePromptPrefs::IsNeverAskAgain()) << "Escape stores nothing";

    // A later run: only above another hour of play.
    RatePromptPrefs::ShownThisRun = false;
    // The last popup came at 3700, so the limit is 3700 + 3600 = 7300 and must be exceeded: 7300
    // is refused and 7301 passes.
    RatePromptPrefs::SetTimeSpent(7300);
    EXPECT_FALSE(RatePromptPrefs::ShouldShowRatePopup(false));
    RatePromptPrefs::SetTimeSpent(7301);
    EXPECT_TRUE(RatePromptPrefs::ShouldShowRatePopup(false));

    struct Case {
        const char* button;
        bool rated, never;
    };
    for (const Case& c : {Case{"RateButton", true, false}, Case{"RateNeverButton", false, true}}) {
        SCOPED_TRACE(c.button);
        // Wipes the stored answer and the time of the last popup, so each button starts from a
        // blank record.
        PlayerPrefs::DeleteAll();
        RatePromptPrefs::ShownThisRun = false;
        RatePromptPrefs::SetTimeSpent(3601);
        EventBus::DispatchEvent("ShowRatePopup");
        ASSERT_TRUE(UiEvents::ClickNamed(c.button));
        EXPECT_FALSE(Shown("RatePopup"));
        EXPECT_EQ(RatePromptPrefs::IsRated(), c.rated);
        EXPECT_EQ(RatePromptPrefs::IsNeverAskAgain(), c.never);
        RatePromptPrefs::ShownThisRun = false;
        // Far beyond another hour and in a new run, so only the stored answer can still refuse.
        RatePromptPrefs::SetTimeSpent(90000);
        EXPECT_FALSE(RatePromptPrefs::ShouldShowRatePopup(false));
    }
    // Over both buttons the platform is logged once and no command is started, unlike rating from
    // the menu, which opens a page.
    EXPECT_EQ(Count(logs, "runtime platform: Linux"), 1);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ShellViews, OneErrorMessageGivesOnePopupWhetherTheOnlineScreensAreUpOrNot) {
    StringEventArgs error;
    error.Text = "The slot could not be read.";
    EventBus::DispatchEvent("NewErrorMessage", error);
    EXPECT_TRUE(Shown("ErrorPopup"));
    EXPECT_EQ(GameObject::Find("ErrorPopupMessage")->GetComponent<Text>()->text(), error.Text);
    PressEscape();
    EXPECT_FALSE(Shown("ErrorPopup"));

    // With the online screens' own error panel listening, the message is theirs alone.
    GameObject* online = GameObject::Create("OnlineError");
    GameObject* panel = GameObject::Create("OnlineErrorPanel");
    panel->SetActive(false);
    online->AddComponent<OnlinePlayOnError>()->ErrorPanel = panel;
    EventBus::DispatchEvent("NewErrorMessage", error);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(Shown("ErrorPopup"));
    // Who shows the message is settled at each dispatch: once the online object is inactive, the
    // general popup takes over again.
    online->SetActive(false);
    EventBus::DispatchEvent("NewErrorMessage", error);
    EXPECT_TRUE(Shown("ErrorPopup"));
    ASSERT_TRUE(UiEvents::ClickNamed("ErrorCloseButton"));
    EXPECT_FALSE(Shown("ErrorPopup"));
}

TEST_F(ShellViews, SharingTakesOnePictureAtATimeAndGivesUpOnACaptureThatNeverComes) {
    const fs::path folder = dir / "screenshots";
    fs::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before the component looks at the folder.
    std::ofstream(folder / "old.png") << "x";
    std::ofstream(folder / "notes.txt") << "x";
    RecordingShareSheet sheet;
    GameObject* holder = GameObject::Create("Share");
    auto* share = holder->AddComponent<CaptureAndShareImage>();
    share->ShareSheet = &sheet;
    // The clearing happens as the component is added; no frame has run yet.
    EXPECT_FALSE(fs::exists(folder / "old.png"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt")) << "only pictures are cleared";

    auto* buttons = holder->AddComponent<SocialButtons>();
    buttons->CaptureAndShareImage = share;
    buttons->OnShareClicked();
    // The second click comes while the first picture is still pending. It is counted as a click,
    // hence two events below, but yields no second share.
    buttons->OnShareClicked();
    EXPECT_TRUE(share->Busy);
    for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
    EXPECT_FALSE(share->Busy);
    ASSERT_EQ(sheet.shares.size(), 1u);
    EXPECT_EQ(sheet.shares[0][0], (folder / share->FileName).string());
    EXPECT_EQ(sheet.shares[0][2], "Share Screenshot");
    EXPECT_EQ(sheet.shares[0][3], "Brickmor Sandbox");
    // Only the length is compared, 17 characters and 4 for the extension, so the test doesn't
    // depend on the clock.
    EXPECT_EQ(share->FileName.size(), std::string("yyyyMMddhhmmssfff.png").size());
    EXPECT_EQ(Count(events, "share clicked from game"), 2);

    // The folder is gone, so the picture can't be written: after five seconds the share gives up.
    fs::remove_all(folder);
    share->Shoot();
    // 30 × 0.2 = 6 seconds, which passes the limit of five.
    for (int i = 0; i < 30; ++i) Engine::Step(0.2f);
    EXPECT_FALSE(share->Busy);
    EXPECT_EQ(sheet.shares.size(), 1u);
    EXPECT_TRUE(Shown("ErrorPopup"));
}

TEST_F(ShellViews, RatingFromTheMenuOpensTheStorePageInTheBrowser) {
    GameObject::Create("Social")->AddComponent<SocialButtons>()->OnRateClicked();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
    EXPECT_EQ(Count(events, "rate clicked from game"), 1);
}

TEST_F(ShellViews, TheScreenshotKeyNumbersItsPicturesFromZero) {
    for (int i = 0; i < 2; ++i) {
        InputInjector::KeyDown(KeyCode::F12);
        Engine::Step(0.02f);
        InputInjector::KeyUp(KeyCode::F12);
        Engine::Step(0.02f);
    }
    EXPECT_TRUE(fs::exists(dir / "screenshot_0.png"));
    EXPECT_TRUE(fs::exists(dir / "screenshot_1.png"));
    // Two presses make exactly two files; a picture taken on release as well, or twice for a
    // press, would reach this number.
    EXPECT_FALSE(fs::exists(dir / "screenshot_2.png"));
}

TEST_F(ShellViews, DialogsRunTheirActionAndOnlyTheTwoButtonOneClosesByEscape) {
    int positive = 0, negative = 0;
    GameObject* one = AndroidDialog::ShowOneButtonDialog("Saved", "OK", [&] { ++positive; });
    ASSERT_NE(one, nullptr);
    PressEscape();
    EXPECT_TRUE(one->activeInHierarchy()) << "not cancelable";
    // The button is found under this dialog's own transform, not by name across the scene.
    ASSERT_TRUE(UiEvents::Click(one->transform()->Find("PositiveButton")->gameObject()->GetComponent<Button>()));
    // The dialog is looked for only after a frame, which leaves room for a deferred removal.
    Engine::Step(0.02f);
    EXPECT_EQ(positive, 1);
    EXPECT_FALSE(GameObject::Find("AlertDialog"));

    AndroidDialog::ShowTwoButtonDialog("Quit?", "Yes", "No", [&] { ++positive; }, [&] { ++negative; });
    PressEscape();
    EXPECT_FALSE(GameObject::Find("AlertDialog"));
    // Escape dismisses the dialog without running either action, so the count is still the 1 from
    // the first dialog.
    EXPECT_EQ(positive, 1);
    EXPECT_EQ(negative, 0);
    GameObject* two = AndroidDialog::ShowTwoButtonDialog("Quit?", "Yes", "No", nullptr, [&] { ++negative; });
    ASSERT_TRUE(UiEvents::Click(two->transform()->Find("NegativeButton")->gameObject()->GetComponent<Button>()));
    EXPECT_EQ(negative, 1);
}

}  // namespace
