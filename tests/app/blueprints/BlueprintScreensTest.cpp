// The blueprint form, browser and progress overlay as the build screen makes them
// (BlueprintScreens), worked through their buttons and fields.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/blueprints/BlueprintItem.h"
#include "app/blueprints/BlueprintPreview.h"
#include "app/blueprints/BlueprintScreens.h"
#include "app/blueprints/LoadBlueprintPopup.h"
#include "app/blueprints/LocalBluePrintsScrollView.h"
#include "app/blueprints/SaveBlueprintPopup.h"
#include "app/blueprints/SaveProgressScreen.h"
#include "core/EventBus.h"
#include "core/events/BlueprintSavedEventArgs.h"
#include "core/events/LoadBlueprintArgs.h"
#include "core/events/StringEventArgs.h"
#include "core/util/StringCompressor.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Waits.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "saves/BlueprintPicture.h"
#include "saves/BlueprintScreenshotRecorder.h"
#include "saves/SaveJson.h"
#include "saves/SaveManager.h"
#include "saves/SaveProgressEventArgs.h"

namespace fs = std::filesystem;

namespace {

// The author is the same for each sample, so the preview text checked in the browser test can end
// in "Author: Ada" while the description tells the pictures apart.
BlueprintSave Sample(const std::string& description) {
    BlueprintSave save;
    save.Author = "Ada";
    save.Description = description;
    return save;
}

// A noise picture carrying `save`, `w` x `h` pixels.
std::vector<uint8_t> Picture(const BlueprintSave& save, int w = 64, int h = 48) {
    // The save goes to JSON, is compressed and then hidden in the picture, so the returned bytes
    // are a complete blueprint file for Write to put on disk. The generator's fixed seed makes the
    // noise repeat from run to run, so a failure can be reproduced.
    auto shot = std::make_shared<Texture2D>(w, h, false);
    std::mt19937 rng(3);
    std::vector<Color32> px(size_t(w) * size_t(h));
    for (Color32& p : px) p = Color32(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255);
    shot->SetPixels32(px);
    return BlueprintScreenshotRecorder::EncodePicture(*shot, StringCompressor::Compress(SaveJson::Write(save)));
}

// Stands in for a running save: the flag is set after one frame's wait, so a routine stopped
// before that frame leaves it false. The routine keeps the bare pointer, so the caller's flag has
// to live as long as the routine can run.
Routine SlowSave(bool* finished) {
    co_await WaitForNextFrame{};
    *finished = true;
}

// Gives each test a fresh scene with the browser on one canvas and the save form on another, and a
// temporary folder as the data path. Three listeners copy what the screens send into `errors`,
// `loaded` and `saved`, so a test can press buttons and then look at those vectors instead of
// needing the receivers of the events.
class BlueprintScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Several tests provoke errors on purpose; their output is kept off the console until
        // TearDown turns it on again.
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        // The process id keeps test processes running side by side out of each other's folder.
        // Removing the folder first clears what an earlier process with the same id may have left.
        dir_ = (fs::temp_directory_path() / ("brickmor-blueprint-screens-" + std::to_string(::getpid()))).string();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Set before BlueprintsFolder() is asked for, so that the folder is created with this
        // test's data path in force.
        Application::SetPersistentDataPath(dir_);
        fs::create_directories(SaveManager::BlueprintsFolder());
        // The callbacks capture `this`, so the subscriptions must be reset before the fixture
        // goes. An event whose arguments are of another type gives a null pointer here and is
        // passed over.
        errors_ = EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (auto* s = e.As<StringEventArgs>()) errors.push_back(s->Text);
        });
        loads_ = EventBus::AddListener("LoadBlueprint", [this](const EventArgs& e) {
            if (auto* a = e.As<LoadBlueprintArgs>()) loaded.push_back(*a);
        });
        saves_ = EventBus::AddListener("SaveBlueprint", [this](const EventArgs& e) {
            if (auto* a = e.As<BlueprintSavedEventArgs>()) saved.push_back(*a);
        });
        GameObject* canvas = GameObject::Create("BuildCanvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        BlueprintScreens::AddBrowser(*canvas->transform());
        GameObject* panel = GameObject::Create("GravityToolGUI");
        panel->AddComponent<RectTransform>();
        panel->AddComponent<Canvas>();
        BlueprintScreens::AddSaveForm(*panel->transform());
        // One frame passes before a test body clicks anything.
        Engine::Step(0.02f);
    }
    void TearDown() override {
        // The listeners go before the scene does, so nothing sent while the engine resets can
        // reach the vectors.
        errors_.Reset();
        loads_.Reset();
        saves_.Reset();
        Engine::Reset();
        PlayerPrefs::Unload();  // this folder goes: nothing of it is written at exit
        Application::SetPersistentDataPath("");
        fs::remove_all(dir_);
        Debug::SetStderrEnabled(true);
    }

    // Stores the bytes under the blueprint naming, so "cart" becomes "cart_blueprint.png",
    // replacing a file already there. The stream is a temporary that closes at the end of its
    // statement, so the file is complete when the path is returned. Tests compare that path with
    // the list's items and use it in the preference key.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string path = SaveManager::BlueprintsFolder() + "/" + name + "_blueprint.png";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    // A failed assertion leaves this helper but not the test that called it, so the name is
    // printed to tell which click went wrong.
    static void Click(const char* name) { ASSERT_TRUE(UiEvents::ClickNamed(name)) << name; }
    // A hidden object and one that does not exist look the same here: all that counts is whether
    // Find returns something.
    static bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(0.02f);
    }
    // The key is down for one frame and up for the next, so two calls in a row are two separate
    // presses and can close two layers.
    static void PressEscape() {
        InputInjector::KeyDown(KeyCode::Escape);
        Engine::Step(0.02f);
        InputInjector::KeyUp(KeyCode::Escape);
        Engine::Step(0.02f);
    }
    // This lookup and the ones below use the result without a null check, so they depend on the
    // scene that SetUp builds.
    static LoadBlueprintPopup& Browser() {
        return *GameObject::FindObjectOfType<LoadBlueprintPopup>(true);
    }
    static LocalBluePrintsScrollView& List() { return *GameObject::FindObjectOfType<LocalBluePrintsScrollView>(true); }
    static BlueprintPreview& Preview() { return *GameObject::FindObjectOfType<BlueprintPreview>(true); }
    static Button* ButtonNamed(const char* name) { return GameObject::Find(name)->GetComponent<Button>(); }
    static InputField* Field(const char* name) { return GameObject::Find(name)->GetComponent<InputField>(); }
    // The browser opened and filled (a frame after it shows).
    void Open() {
        Click("BlueprintsButton");
        Frames(2);
    }
    // A row counts when its state and its visible marker agree. If only one of them is set, the
    // path is missing from the result and the comparison in the test fails.
    static std::vector<std::string> Highlighted() {
        std::vector<std::string> out;
        for (BlueprintItem* item : GameObject::FindObjectsOfType<BlueprintItem>())
            if (item->Selected() && item->Selection->activeSelf()) out.push_back(item->Model.Path);
        return out;
    }

    std::string dir_;
    Subscription errors_, loads_, saves_;
    // Filled in order of arrival. They start empty in each test because the framework builds a new
    // fixture object for each one.
    std::vector<std::string> errors;
    std::vector<LoadBlueprintArgs> loaded;
    std::vector<BlueprintSavedEventArgs> saved;
};

TEST_F(BlueprintScreensTest, TheNameKeepsToTheAllowedCharactersInLowerCase) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* why;
    };
    // In the first case "My Car!" becomes "my car!", then loses the y and the exclamation mark,
    // which leaves "m car"; the space between the words stays.
    const Case cases[] = {
        {"My Car!", "m car", "lower case; y and ! are not allowed"},
        {"  Bus 2", "bus 2", "leading spaces go"},
        {"van ", "van ", "a trailing space stays while typing, for the next word"},
        {"wxyz", "", "w to z are not in the set"},
    };
    Click("SaveBlueprintButton");
    ASSERT_TRUE(Shown("SaveBlueprintPopup"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The text is read back at once with no frame in between, so the cleaning has to happen
        // while the text is being set.
        Field("BlueprintNameField")->SetText(c.typed);
        EXPECT_EQ(Field("BlueprintNameField")->text(), c.shown);
    }
    // With the last argument true the trailing spaces go as well, unlike in the typed "van "
    // above. This is the form a name takes when it is saved.
    EXPECT_EQ(SaveBlueprintPopup::CleanName(" van  ", SaveBlueprintPopup::kDefaultCharacters, true), "van");
}

TEST_F(BlueprintScreensTest, SavingSendsTheFormAndAnExistingNameAsksFirst) {
    // Stored before the form opens, because the form offers the author as it is shown.
    PlayerPrefs::SetString("Author", "Ada");
    Click("SaveBlueprintButton");
    EXPECT_EQ(Field("BlueprintAuthorField")->text(), "Ada") << "the last author is offered";
    // While in the field this is "cart " with its space; the space goes when the form is
    // confirmed.
    Field("BlueprintNameField")->SetText("Cart ");
    Field("BlueprintDescriptionField")->SetText("four wheels");
    Field("BlueprintAuthorField")->SetText("Bo");
    Click("SaveBlueprintConfirm");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].BlueprintName, "cart") << "trimmed when saved";
    EXPECT_EQ(saved[0].Description, "four wheels");
    EXPECT_EQ(saved[0].Author, "Bo");
    EXPECT_EQ(PlayerPrefs::GetString("Author"), "Bo");
    EXPECT_FALSE(Shown("SaveBlueprintPopup"));
    EXPECT_FALSE(Shown("SaveBlueprintDarkBack"));

    // The file is put there by hand so that the name is taken. The first confirm, with no such
    // file, went through without a question.
    Write("cart", Picture(Sample("old")));
    Click("SaveBlueprintButton");
    EXPECT_EQ(Field("BlueprintNameField")->text(), "") << "a fresh form each time";
    Field("BlueprintNameField")->SetText("cart");
    Click("SaveBlueprintConfirm");
    // Still the one event from the first half of the test.
    EXPECT_EQ(saved.size(), 1u) << "nothing sent before the answer";
    ASSERT_TRUE(Shown("SaveBlueprintSurePopup"));
    Click("SaveBlueprintKeep");
    EXPECT_FALSE(Shown("SaveBlueprintSurePopup"));
    EXPECT_TRUE(Shown("SaveBlueprintPopup"));
    // Keeping the old file leads back to the form with the name still in its field, so confirming
    // again brings the same question, this time answered with overwrite.
    Click("SaveBlueprintConfirm");
    Click("SaveBlueprintOverwrite");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].BlueprintName, "cart");
}

TEST_F(BlueprintScreensTest, EscapeClosesTheQuestionThenTheFormAndTheBrowser) {
    // The existing file is what makes the confirm below open the question on top of the form,
    // giving two layers to close.
    Write("cart", Picture(Sample("old")));
    Click("SaveBlueprintButton");
    Field("BlueprintNameField")->SetText("cart");
    Click("SaveBlueprintConfirm");
    ASSERT_TRUE(Shown("SaveBlueprintSurePopup"));
    PressEscape();
    EXPECT_FALSE(Shown("SaveBlueprintSurePopup"));
    EXPECT_TRUE(Shown("SaveBlueprintPopup")) << "one press, one step back";
    PressEscape();
    EXPECT_FALSE(Shown("SaveBlueprintPopup"));
    EXPECT_FALSE(Shown("SaveBlueprintDarkBack"));
    // Leaving the question by Escape must not count as an answer, so no save may have been sent on
    // the way out.
    EXPECT_TRUE(saved.empty());

    Open();
    ASSERT_TRUE(Shown("LoadBlueprintPopup"));
    PressEscape();
    EXPECT_FALSE(Shown("LoadBlueprintPopup"));
    EXPECT_FALSE(Shown("LoadBlueprintDarkBack"));
}

TEST_F(BlueprintScreensTest, ANameTheSaveServiceRefusesShowsWhyAndSendsNothing) {
    Click("SaveBlueprintButton");
    // Each of these is empty once cleaned: the spaces are leading ones and "!" is not an allowed
    // character. That is why the expected message is the one for an empty name.
    for (const char* name : {"", "   ", "!!!"}) {
        SCOPED_TRACE(name);
        Field("BlueprintNameField")->SetText(name);
        // Cleared for each name, so the count of one below belongs to this click alone.
        errors.clear();
        Click("SaveBlueprintConfirm");
        ASSERT_EQ(errors.size(), 1u);
        // The expected text comes from the save service itself, so its wording can change without
        // touching this test.
        EXPECT_EQ(errors[0], SaveManager::BlueprintNameProblem(""));
    }
    // A scene's own character set may let through what cannot be a file name.
    GameObject::FindObjectOfType<SaveBlueprintPopup>()->AllowedCharacters = "ab./";
    // Each character of "../a" is in the set just given, so cleaning lets it through and the
    // refusal has to come from the save service's own check.
    Field("BlueprintNameField")->SetText("../a");
    errors.clear();
    Click("SaveBlueprintConfirm");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], SaveManager::BlueprintNameProblem("../a"));
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(Shown("SaveBlueprintPopup")) << "the form stays for another name";
}

TEST_F(BlueprintScreensTest, TheBrowserListsReadablePicturesNewestFirstAndHighlightsOneRow) {
    const std::string older = Write("older", Picture(Sample("first")));
    // Files written in quick succession can carry the same time, so an hour is taken off one of
    // them to make the order certain.
    fs::last_write_time(older, fs::last_write_time(older) - std::chrono::hours(1));
    const std::string newer = Write("newer", Picture(Sample("second")));
    // A hundred bytes of 7 lack the PNG signature, so this file cannot even be opened as a
    // picture.
    Write("noise", std::vector<uint8_t>(100, 7));
    // A stored count larger than the picture's pixels holds no blueprint.
    std::vector<uint8_t> block = BlueprintPicture::MakeBlock(std::vector<uint8_t>(8, 1));
    const int32_t tooMany = 16 * 16;
    // The block was made for 8 bytes; its first four bytes, which hold the count, are overwritten
    // with 256 while the rest stays as it was.
    std::memcpy(block.data(), &tooMany, 4);
    Texture2D tiny(16, 16, false);
    std::vector<Color32> px(256, Color32(0, 0, 0, 255));
    // Must succeed, or the picture would be left out for carrying no block at all and the count
    // would go untested.
    ASSERT_TRUE(BlueprintPicture::Embed(px, block));
    tiny.SetPixels32(px);
    Write("overlong", tiny.EncodeToPNG());

    Open();
    ASSERT_TRUE(Shown("LoadBlueprintPopup"));
    const auto& items = List().Items;
    // Four files are in the folder; the noise and the overlong one are left out without a row.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Path, newer);
    EXPECT_EQ(items[0].Name, "newer_blueprint.png");
    EXPECT_EQ(items[1].Path, older);
    for (const char* b : {"LoadBlueprintButton", "DeleteBlueprintButton", "ShareBlueprintButton"})
        EXPECT_FALSE(ButtonNamed(b)->interactable()) << b << " before a choice";
    EXPECT_EQ(GameObject::Find("BlueprintRow0")->GetComponentInChildren<Text>()->text(), "newer_blueprint.png");

    // Row numbers follow the order of the items, so row 1 is the older picture.
    Click("BlueprintRow1");
    EXPECT_EQ(Highlighted(), std::vector<std::string>{older});
    Click("BlueprintRow0");
    EXPECT_EQ(Highlighted(), std::vector<std::string>{newer}) << "choosing one clears the other";
    EXPECT_EQ(List().SelectedItemPath, newer);
    for (const char* b : {"LoadBlueprintButton", "DeleteBlueprintButton", "ShareBlueprintButton"})
        EXPECT_TRUE(ButtonNamed(b)->interactable()) << b;
    EXPECT_EQ(Preview().DescriptionText->text(), "second\n\nAuthor: Ada");
    Image* image = Preview().PreviewImage.get();
    EXPECT_TRUE(image->gameObject()->activeSelf());
    EXPECT_NE(image->sprite(), nullptr);
    const Vector2 size = image->GetComponent<RectTransform>()->sizeDelta;
    EXPECT_FLOAT_EQ(size.x, 300.0f);
    // The width is fixed and the height follows the picture's 64 by 48 pixels: 300 * 48 / 64 =
    // 225.
    EXPECT_FLOAT_EQ(size.y, 300.0f * 48 / 64);

    Click("CloseBlueprintsButton");
    EXPECT_FALSE(Shown("LoadBlueprintPopup"));
    EXPECT_FALSE(Shown("LoadBlueprintDarkBack"));
    Open();
    EXPECT_EQ(List().SelectedItemPath, "") << "closing forgets the choice";
    EXPECT_FALSE(ButtonNamed("LoadBlueprintButton")->interactable());
    EXPECT_TRUE(Preview().DescriptionText->text().empty());
}

TEST_F(BlueprintScreensTest, LoadingPlacesTheChosenBlueprintHeldAndCloses) {
    Write("cart", Picture(Sample("the cart")));
    Open();
    // Calls ClickNamed directly, since the Click helper would fail the test on a click that is
    // refused.
    EXPECT_FALSE(UiEvents::ClickNamed("LoadBlueprintButton")) << "nothing chosen: the button cannot be used";
    // Goes round the disabled button to show that the action itself also checks for a choice.
    Browser().OnLoadClicked();
    EXPECT_TRUE(loaded.empty()) << "nor does its action";
    Click("BlueprintRow0");
    Click("LoadBlueprintButton");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Blueprint.Description, "the cart");
    EXPECT_TRUE(loaded[0].ShowLoadingPanel);
    EXPECT_TRUE(loaded[0].StopAfterSpawn) << "the gravity tool holds it";
    EXPECT_FALSE(Shown("LoadBlueprintPopup"));
}

TEST_F(BlueprintScreensTest, DeletingLeavesNoChoiceAndAnEmptyPreview) {
    const std::string a = Write("a", Picture(Sample("a")));
    Write("b", Picture(Sample("b")));
    Open();
    Click("BlueprintRow0");
    // The two pictures are written one right after the other, so which of them is row 0 is not
    // certain. The test remembers the chosen path instead of assuming a name.
    const std::string chosen = List().SelectedItemPath;
    ASSERT_FALSE(Preview().DescriptionText->text().empty());
    Click("DeleteBlueprintButton");
    // The file is gone and the choice cleared within the click itself; the list is given the
    // frames further down to refill.
    EXPECT_FALSE(fs::exists(chosen));
    EXPECT_EQ(List().SelectedItemPath, "");
    for (const char* b : {"LoadBlueprintButton", "DeleteBlueprintButton", "ShareBlueprintButton"})
        EXPECT_FALSE(ButtonNamed(b)->interactable()) << b;
    Frames(3);
    ASSERT_EQ(List().Items.size(), 1u);
    EXPECT_NE(List().Items[0].Path, chosen);
    EXPECT_TRUE(Highlighted().empty());
    // The preview object itself stays active; it is its text that empties and its picture that
    // hides.
    EXPECT_TRUE(Preview().gameObject()->activeSelf());
    EXPECT_TRUE(Preview().DescriptionText->text().empty());
    EXPECT_FALSE(Preview().PreviewImage->gameObject()->activeSelf());
}

TEST_F(BlueprintScreensTest, APictureIsParsedOnceAndOneCorruptedAfterListingFailsCleanly) {
    const std::string path = Write("cart", Picture(Sample("the cart")));
    Open();
    ASSERT_EQ(List().Items.size(), 1u);
    // Listing a readable picture leaves an entry under "md5:" and its path. The rest of the test
    // turns on that entry.
    EXPECT_EQ(PlayerPrefs::GetInt("md5:" + path), 1);
    Click("CloseBlueprintsButton");

    // Broken under the same name: the trusted entry lists it without reading it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "no longer a picture";
    Open();
    ASSERT_EQ(List().Items.size(), 1u) << "listed from its entry, not parsed";
    Click("BlueprintRow0");
    // Choosing the row is the first time the broken file is read, so the error comes here and not
    // while listing. The failed read also drops the entry.
    ASSERT_EQ(errors.size(), 1u) << "the preview cannot read it";
    EXPECT_TRUE(Preview().DescriptionText->text().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("md5:" + path)) << "it is read again next time";
    // The row is still chosen after the failed preview, so the button can be pressed. Loading
    // reads the file again, which gives the second error and no load event.
    Click("LoadBlueprintButton");
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(errors.size(), 2u);
    Click("CloseBlueprintsButton");
    Open();
    EXPECT_TRUE(List().Items.empty()) << "read again, and left out";
}

TEST_F(BlueprintScreensTest, TheProgressOverlayFollowsTheSaveAndItsCancelStopsIt) {
    SaveProgressScreen* screen = SaveProgressScreen::Instance();
    ASSERT_NE(screen, nullptr);
    SaveManager& saves = SaveManager::Instance();
    ASSERT_TRUE(saves.ShowProgress) << "the save service's hook is filled";
    // Three parts to save, which becomes the main slider's maximum.
    saves.ShowProgress("cart", 3);
    ASSERT_TRUE(Shown("SaveProgressScreen"));
    EXPECT_EQ(GameObject::Find("SaveProgressFileName")->GetComponent<Text>()->text(), "cart");
    SaveProgressEventArgs progress;
    progress.RootIndex = 1;
    progress.Progress = 0.5f;
    EventBus::DispatchEvent("SaveProgress", progress);
    // The main slider adds the part's index and its progress, 1 + 0.5 = 1.5 out of 3, while the
    // second slider shows the 0.5 of the current part alone.
    EXPECT_FLOAT_EQ(screen->MainSlider->value(), 1.5f);
    EXPECT_FLOAT_EQ(screen->MainSlider->maxValue(), 3.0f);
    EXPECT_FLOAT_EQ(screen->SecondSlider->value(), 0.5f);
    saves.CloseProgress();
    EXPECT_FALSE(Shown("SaveProgressScreen"));

    // Cancel: the running save stops where it is and the time scale comes back.
    bool finished = false;
    const Coroutine running = EventBus::Instance()->StartCoroutine(SlowSave(&finished));
    screen->SaveRoutine = running;
    // The scale to go back to is stored first, then time is stopped as during a save. Cancel has
    // to bring back the 1 from here.
    saves.SavedTimeScale = 1.0f;
    Time::SetTimeScale(0);
    saves.ShowProgress("level", 2);
    // No frame has passed since the start, so the routine is still at its wait when Cancel is
    // pressed.
    ASSERT_TRUE(running.isRunning());
    Click("SaveProgressCancel");
    EXPECT_FALSE(Shown("SaveProgressScreen"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(running.isRunning());
    // More frames than SlowSave waits for, so a flag that is still false shows the routine was
    // stopped and not merely slow.
    Frames(3);
    EXPECT_FALSE(finished);
}

}  // namespace
