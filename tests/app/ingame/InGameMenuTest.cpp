/*
 * Loads the build scene on an empty data folder for each test, opens the in-game menu with an
 * injected Escape key and calls the handlers behind its buttons. SetUp puts in hooks for the
 * online state, a counter in place of the Menu scene and a listener that collects error texts; the
 * tests judge by these, by the panels shown and by the files written. A save needs both frames and
 * real time for its write job, so SaveEnded waits for the outcome. Much of the state is
 * process-wide, which is why SetUp and TearDown both reset it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/BuildScene.h"
#include "app/ingame/ChangeObjectDependingOnTier.h"
#include "app/ingame/ColorCorrectionManager.h"
#include "app/ingame/MenuElements.h"
#include "app/ingame/MenuElementsEventArgs.h"
#include "app/ingame/MenuPresenter.h"
#include "app/ingame/VideoSettingsPanel.h"
#include "app/ingame/OverrideRenderQueue.h"
#include "app/ingame/WorldSettingsPanel.h"
#include "app/blueprints/SaveBlueprintPopup.h"
#include "app/blueprints/SaveProgressScreen.h"
#include "app/inventory/InventoryPopup.h"
#include "app/menus/MainMenu.h"
#include "app/services/AdsManager.h"
#include "app/services/GameConstants.h"
#include "app/services/Localization.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/events/StringEventArgs.h"
#include "core/templates/ItemTemplates.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/QualitySettings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvents.h"
#include "saves/SaveManager.h"
#include "saves/worlds/WorldBuilder.h"
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The build scene on a fresh data folder, the slot "garage", with the main-menu loads and the errors
// the player saw recorded.
class InGameMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        // Process id and test name keep runs side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("ingame-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
        PlayerPrefs::DeleteAll();
        Localization::Clear();
        Localization::LoadCsv("MyLocalization");
        // Both hooks read the members when they are called, so a test changes the room state by
        // setting online or master. They capture this, so TearDown has to remove them.
        MenuElements::InOnlineRoom = [this] { return online; };
        MenuElements::IsMaster = [this] { return master; };
        // Static, so a save in an earlier test would otherwise let the main-menu button skip its
        // question here.
        MenuElements::JustSaved = false;
        SaveManager& saves = SaveManager::Instance();
        saves.LoadAfterScene = false;
        saves.AfterSaveAction = nullptr;
        BuildScene::Register();
        // Stands in for the real main menu: leaving the level only raises the counter.
        SceneManager::RegisterScene("Menu", [this] { ++mainMenuLoads; });
        ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
        saves.SaveName = "garage";
        // Gives the freshly loaded objects their first frames before the presenter is looked up.
        Engine::Step(0.02f);
        Engine::Step(0.02f);
        presenter = GameObject::FindObjectOfType<MenuPresenter>();
        ASSERT_NE(presenter, nullptr);
        errorSub = EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (const auto* s = e.As<StringEventArgs>()) errors.push_back(s->Text);
        });
    }
    void TearDown() override {
        // The listener writes into errors, so it goes before anything in the teardown could still
        // report one.
        errorSub.Reset();
        // The write job has to be finished before the folder is removed further down, or it would
        // write into a folder that is being deleted.
        SaveManager::Instance().WaitForWrites();
        SaveManager::Instance().AfterSaveAction = nullptr;
        MenuElements::InOnlineRoom = nullptr;
        MenuElements::IsMaster = nullptr;
        Engine::Reset();
        // A test may end with the menu open, which leaves the scale at 0, or with the physics step
        // changed by the slider.
        Time::SetTimeScale(1.0f);
        Time::SetFixedDeltaTime(0.02f);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Unload();
        Application::SetPersistentDataPath("");
        fs::remove_all(dir);
        Debug::SetStderrEnabled(true);
    }

    // One full press: a frame with the key down, then a frame with it up, so that the next call
    // counts as a new press.
    static void Escape() {
        InputInjector::KeyDown(KeyCode::Escape);
        Engine::Step(0.02f);
        InputInjector::KeyUp(KeyCode::Escape);
        Engine::Step(0.02f);
    }
    MenuElements& OpenMenu() {
        // Escape toggles, so it is pressed only when the menu is closed. The returned reference is
        // good until the level is unloaded.
        if (!presenter->IsShown) Escape();
        EXPECT_TRUE(presenter->IsShown);
        MenuElements* menu = MenuElements::Instance();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // Asks for the whole hierarchy, so a panel under a hidden parent counts as hidden; an empty
    // reference gives false.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    // Runs frames (with real time for the write job) until the save service has answered.
    bool SaveAnswered(const bool& answered) {
        for (int i = 0; i < 3000 && !answered; ++i) {
            Engine::Step(0.02f);
            if (!answered) usleep(1000);
        }
        return answered;
    }
    // Steps until the menu's save ended one way or the other: the toast, an error or the main menu (which
    // unloads the level and the menu with it: looked at first).
    bool SaveEnded(MenuElements& menu) {
        // Gives up after 3000 rounds, at least three seconds of sleep. An error left over or a
        // toast still open from an earlier save ends the wait at once, so both have to be gone
        // before the next save starts.
        for (int i = 0; i < 3000; ++i) {
            if (mainMenuLoads > 0 || !errors.empty() || Shown(menu.Toast)) return true;
            Engine::Step(0.02f);
            usleep(1000);
        }
        return false;
    }
    // A machine of its own: a kinematic Root with one cube, off the ground.
    static Root* Machine(const Vector3& at) {
        GameObject* go = GameObject::Create("Machine");
        go->transform()->SetPosition(at);
        // Kinematic, so it stays at its height however many frames a test steps.
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Root* root = go->AddComponent<Root>();
        root->Rigidbody = go->GetComponent<Rigidbody>();
        GameObject* item = Instantiate(ItemTemplates::PathOf(ItemType::Cube), root->transform());
        item->transform()->SetLocalPosition(Root::LocalPositionFromPoint({0, 0, 0}));
        auto* placed = item->GetComponent<MultiBlock>();
        // The block is told its root first and then put into it; the root counts it and works out
        // its mass in the second call.
        placed->SetRoot(root);
        EXPECT_TRUE(root->PutAndRecalculateMass(*placed, false));
        return root;
    }

    fs::path dir;
    MenuPresenter* presenter = nullptr;
    // Read through the hooks set in SetUp; both start false, which means an offline game.
    bool online = false, master = false;
    int mainMenuLoads = 0;
    std::vector<std::string> errors;
    Subscription errorSub;
};

TEST_F(InGameMenuTest, EscapeOpensTheMenuStopsTimeAndClosesTheOpenDialogFirst) {
    MenuElements& menu = OpenMenu();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown(menu.AboutPanel));
    menu.MainMenuAndAskConfirm();  // nothing saved yet: the question
    EXPECT_TRUE(Shown(menu.ConfirmPanel));
    // The first press takes away the question and leaves the menu, the second closes the menu and
    // sets time running again.
    Escape();
    EXPECT_FALSE(Shown(menu.ConfirmPanel)) << "the dialog goes first";
    EXPECT_TRUE(presenter->IsShown);
    Escape();
    EXPECT_FALSE(presenter->IsShown);
    EXPECT_FALSE(menu.gameObject()->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(mainMenuLoads, 0);

    // An error popup over the game takes Escape itself; the menu stays closed.
    SaveManager::ReportError("broken");
    Engine::Step(0.02f);
    Escape();
    EXPECT_FALSE(presenter->IsShown);
    Escape();
    EXPECT_TRUE(presenter->IsShown) << "with nothing open Escape opens the menu";
    // Closes the menu again, so the next part starts from the bare game.
    Escape();

    // A popup without its own Escape (the inventory) is closed by its close button.
    const auto inventories = GameObject::FindObjectsOfType<InventoryPopup>(true);
    // The search was told to take in inactive objects too, as the popup is hidden until ShowPopup.
    ASSERT_EQ(inventories.size(), 1u);
    InventoryPopup* inventory = inventories[0];
    inventory->ShowPopup();
    Engine::Step(0.02f);
    Escape();
    EXPECT_FALSE(inventory->gameObject()->activeSelf());
    EXPECT_FALSE(presenter->IsShown);
    Escape();
    EXPECT_TRUE(presenter->IsShown);
    Escape();

    // The blueprint form sits inside the gravity tool's panel: Escape closes it and only it.
    const auto forms = GameObject::FindObjectsOfType<SaveBlueprintPopup>(true);
    ASSERT_EQ(forms.size(), 1u);
    GameObject* panel = forms[0]->transform()->parent()->gameObject();
    // The form can only be seen while its parent panel is active, so the panel is opened first,
    // and switched off again below before the menu is tried.
    panel->SetActive(true);
    forms[0]->ShowPopup();
    Engine::Step(0.02f);
    ASSERT_TRUE(forms[0]->gameObject()->activeInHierarchy());
    Escape();
    EXPECT_FALSE(forms[0]->gameObject()->activeSelf());
    EXPECT_FALSE(presenter->IsShown) << "one press, one screen back";
    panel->SetActive(false);
    Escape();
    EXPECT_TRUE(presenter->IsShown);

    // Online the menu never stops time.
    Escape();
    // Set while the menu is closed, so that the next opening is an online one.
    online = true;
    Escape();
    EXPECT_TRUE(presenter->IsShown);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(InGameMenuTest, PhysicsSliderSetsTheStepAndOnlineOnlyTheMasterMayChangeIt) {
    // The slider and the step, both ways.
    for (const auto& [v, step] : {std::pair{1.0f, 0.02f}, std::pair{5.0f, 0.014f}, std::pair{10.0f, 0.0065f}}) {
        // The pairs lie on one line, 0.0015 s less for each slider unit: 0.02 - 4 * 0.0015 = 0.014
        // at 5 and 0.02 - 9 * 0.0015 = 0.0065 at 10. The way back divides by 0.0015, so an error
        // of 1e-6 in the step grows to about 0.0007 on the slider, hence the wider tolerance.
        EXPECT_NEAR(GameConstants::FixedStepForSlider(v), step, 1e-6f) << v;
        EXPECT_NEAR(MenuElements::SliderForFixedStep(step), v, 1e-3f) << v;
    }
    MenuElements& menu = OpenMenu();
    std::vector<float> sent;
    Subscription sub = EventBus::AddListener("PhysicsSettingsChanged", [&](const EventArgs& e) {
        if (const auto* a = e.As<MenuElementsEventArgs>()) sent.push_back(a->FixedStep);
    });
    // The listener is already in place, so the single event counted below also shows that opening
    // the panel sends none.
    menu.ShowPhysicsPanel();
    menu.PhysicsAccuracySlider->SetValue(5);
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.014f, 1e-6f);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0], 0.014f, 1e-6f);

    online = true;
    // Moves the knob without telling anyone, so the step stays at 0.014. Reopening the panel has
    // to bring the knob back to 5 from that step.
    menu.PhysicsAccuracySlider->SetValueWithoutNotify(1);
    menu.ShowPhysicsPanel();
    EXPECT_NEAR(menu.PhysicsAccuracySlider->value(), 5.0f, 1e-3f) << "reopened online it shows the room's step";
    EXPECT_FALSE(menu.PhysicsAccuracySlider->interactable()) << "a client that is not the master";
    EXPECT_FALSE(menu.RecalculateServiceToggle->interactable());
    master = true;
    // Shown again because the panel takes in the master flag when it opens.
    menu.ShowPhysicsPanel();
    EXPECT_TRUE(menu.PhysicsAccuracySlider->interactable());
    EXPECT_TRUE(menu.RecalculateServiceToggle->interactable());
}

TEST_F(InGameMenuTest, OpeningTheMenuFillsTheSwitchesWithoutStoringThem) {
    // Stored before the menu opens, so this switch shows a saved value while the other two show
    // their defaults, consent off and mass recalculation on.
    PlayerPrefs::SetInt("LoggingEnabled", 1);
    MenuElements& menu = OpenMenu();
    EXPECT_TRUE(menu.EnableLoggingToggle->isOn());
    EXPECT_FALSE(menu.ConsentToggle->isOn());
    EXPECT_TRUE(menu.RecalculateServiceToggle->isOn());
    // If filling the switches fired their handlers, the defaults would be stored as if the player
    // had chosen them.
    EXPECT_FALSE(PlayerPrefs::HasKey("consent"));
    EXPECT_FALSE(PlayerPrefs::HasKey("recalculatemass"));
    // A player's change is stored.
    menu.ConsentToggle->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("consent", 0), 1);
    menu.RecalculateServiceToggle->SetIsOn(false);
    // Read with a default of 1, so the 0 can only come from a stored value.
    EXPECT_EQ(PlayerPrefs::GetInt("recalculatemass", 1), 0);
}

TEST_F(InGameMenuTest, AfterASaveTheMainMenuButtonSkipsItsQuestionUntilTheMenuOpensAgain) {
    MenuElements& menu = OpenMenu();
    menu.SaveGame();
    ASSERT_TRUE(SaveEnded(menu));
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(Shown(menu.Toast));
    EXPECT_EQ(menu.ToastMessage->text(), "garage saved successfully");
    EXPECT_TRUE(fs::exists(*SaveManager::GetSavePath("garage", SaveManager::kVersion)));
    // This flag lets the main-menu button leave without asking; opening the menu again drops it,
    // as the next steps show.
    EXPECT_TRUE(MenuElements::JustSaved);

    // Reopened, the menu asks again.
    Escape();  // the toast
    Escape();  // the menu
    OpenMenu();
    menu.MainMenuAndAskConfirm();
    EXPECT_TRUE(Shown(menu.ConfirmPanel));
    EXPECT_EQ(mainMenuLoads, 0);
    menu.CloseConfirm();

    menu.SaveGame();
    ASSERT_TRUE(SaveEnded(menu));
    // The second save has set the flag again and the menu was not reopened since. The level goes
    // away in this call, so menu must not be used after it.
    menu.MainMenuAndAskConfirm();
    // Straight to the main menu, which unloads the level and this menu with it: no question shown.
    EXPECT_EQ(mainMenuLoads, 1);
}

TEST_F(InGameMenuTest, TheProgressOverlaysCancelStopsTheMenusLevelSave) {
    MenuElements& menu = OpenMenu();
    Machine({0, 30, 0});  // a machine to write, so the save takes frames
    menu.SaveGame();
    SaveProgressScreen* screen = SaveProgressScreen::Instance();
    ASSERT_NE(screen, nullptr);
    // A copy of the handle, so the routine can still be asked about after the cancel has removed
    // the overlay.
    const Coroutine running = screen->SaveRoutine;
    ASSERT_TRUE(running.isRunning()) << "the overlay holds the menu's save";
    ASSERT_TRUE(GameObject::Find("SaveProgressScreen"));
    ASSERT_TRUE(UiEvents::ClickNamed("SaveProgressCancel"));
    EXPECT_FALSE(running.isRunning());
    EXPECT_FALSE(GameObject::Find("SaveProgressScreen"));
    // Gives a save that survived the cancel both frames and write time, so that a late file would
    // be found.
    for (int i = 0; i < 20; ++i) Engine::Step(0.02f);
    SaveManager::Instance().WaitForWrites();
    EXPECT_FALSE(fs::exists(*SaveManager::GetSavePath("garage", SaveManager::kVersion))) << "nothing was written";
    EXPECT_FALSE(Shown(menu.Toast));
    EXPECT_TRUE(presenter->IsShown) << "the player stays in the menu";

    // The next save runs to its end.
    menu.SaveGame();
    ASSERT_TRUE(SaveEnded(menu));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(fs::exists(*SaveManager::GetSavePath("garage", SaveManager::kVersion)));
}

TEST_F(InGameMenuTest, ABusyMachineAsksFirstAndConfirmingSavesAndLeaves) {
    MenuElements& menu = OpenMenu();
    Root* machine = Machine({0, 30, 0});
    // Marks the machine as busy, which makes the menu ask before it writes; until the answer no
    // file may appear.
    machine->IsSeparating = true;
    menu.SaveGameAndQuit();
    EXPECT_TRUE(Shown(menu.DangerousSaveConfirmPanel));
    EXPECT_FALSE(fs::exists(*SaveManager::GetSavePath("garage", SaveManager::kVersion)));
    // The answer resumes what was asked for, save and quit: the file is written and the main menu
    // loads once.
    menu.OnDangerousSaveConfirmed();
    EXPECT_FALSE(Shown(menu.DangerousSaveConfirmPanel));
    ASSERT_TRUE(SaveEnded(menu));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(mainMenuLoads, 1);
    EXPECT_TRUE(fs::exists(*SaveManager::GetSavePath("garage", SaveManager::kVersion)));
}

TEST_F(InGameMenuTest, SaveAndQuitAfterAFailedSaveStaysInTheMenuWithTheError) {
    MenuElements& menu = OpenMenu();
    // A folder where the slot file goes makes the write fail.
    fs::create_directories(fs::path(*SaveManager::GetSavePath("garage", SaveManager::kVersion)) / "blocker");
    // The slot path is now a folder that is not empty, so no file can be put in its place.
    menu.SaveGameAndQuit();
    ASSERT_TRUE(SaveEnded(menu));
    // SaveEnded returns as soon as the error arrives; ten more frames would show a main menu that
    // loads after it.
    for (int i = 0; i < 10; ++i) Engine::Step(0.02f);
    EXPECT_FALSE(errors.empty()) << "the player sees why";
    EXPECT_EQ(mainMenuLoads, 0) << "the unsaved level is not left";
    EXPECT_FALSE(Shown(menu.Toast));
    EXPECT_FALSE(MenuElements::JustSaved);
    EXPECT_TRUE(presenter->IsShown);
    menu.MainMenuAndAskConfirm();
    EXPECT_TRUE(Shown(menu.ConfirmPanel)) << "leaving still asks";
}

TEST_F(InGameMenuTest, VideoAndWorldPanels) {
    MenuElements& menu = OpenMenu();
    // Set before the panel opens, so its texts start from known values. Level 2 is the last one,
    // as next leads from it to 0, "Lowest".
    QualitySettings::SetQualityLevel(2);
    QualitySettings::SetGraphicsTier(1);
    menu.ShowVideoPanel();
    auto* video = menu.VideoPanel->GetComponent<VideoSettingsPanel>();
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(Shown(video->RestartGameTip));
    video->OnQualityNext();
    EXPECT_EQ(QualitySettings::qualityLevel(), 0);
    EXPECT_EQ(video->QualityText->text(), "Quality: Lowest");
    // Tiers count from 0 and the text from 1, so tier 1 reads "Tier 2" and next wraps round to
    // tier 0, "Tier 1".
    EXPECT_EQ(video->TierText->text(), "Tier 2");
    video->OnTierNext();
    EXPECT_EQ(QualitySettings::graphicsTier(), 0);
    EXPECT_EQ(video->TierText->text(), "Tier 1");
    EXPECT_TRUE(Shown(video->RestartGameTip));
    video->OnColorCorrectionToggle();
    EXPECT_EQ(PlayerPrefs::GetInt("colorcorrection", 0), 1);
    EXPECT_EQ(video->ColorCorrectionText->text(), "Colour correction: on");

    auto* world = menu.WorldPanel->GetComponent<WorldSettingsPanel>();
    ASSERT_NE(world, nullptr);
    int changed = 0;
    Subscription sub = EventBus::AddListener("OnMapQualityChanged", [&](const EventArgs&) { ++changed; });
    SaveManager::Instance().MapName = "Flat";
    menu.ShowWorldPanel();
    EXPECT_FALSE(Shown(world->BigMapPanel)) << "only the big world has the switch";
    // Leaves the world panel, so that the next call opens it afresh and reads the new map name.
    menu.ShowAboutPanel();
    SaveManager::Instance().MapName = "BigWorld";
    menu.ShowWorldPanel();
    ASSERT_TRUE(Shown(world->BigMapPanel));
    // Graphics tier 0 is in force here, set by the OnTierNext step above.
    EXPECT_FALSE(world->BetterTexturesToggle->isOn()) << "tier 1 starts without better textures";
    // Storing the choice and announcing it go together: the key is written and listeners hear of
    // it once.
    world->BetterTexturesToggle->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("BigWorldquality", 0), 1);
    EXPECT_EQ(changed, 1);
}

TEST_F(InGameMenuTest, TierAndRenderOrderAdaptersAndTheStoredColourCorrection) {
    for (const int tier : {0, 1}) {
        QualitySettings::SetGraphicsTier(tier);
        GameObject* low = GameObject::Create("Low");
        GameObject* high = GameObject::Create("High");
        auto* adapter = GameObject::Create("Adapter")->AddComponent<ChangeObjectDependingOnTier>();
        // The lists are filled after the component is added but before the frame is stepped, which
        // is when the switch between them is checked.
        adapter->Tier1 = {Ref<GameObject>(low)};
        adapter->Tier2 = {Ref<GameObject>(high)};
        Engine::Step(0.02f);
        EXPECT_EQ(low->activeSelf(), tier == 0) << tier;
        EXPECT_EQ(high->activeSelf(), tier == 1) << tier;
    }
    GameObject* drawn = GameObject::Create("Drawn");
    auto shared = std::make_shared<Material>();
    drawn->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    drawn->AddComponent<OverrideRenderQueue>();
    Engine::Step(0.02f);
    // material() gives this renderer a material of its own, so raising its queue leaves other
    // users of the shared one alone.
    EXPECT_EQ(drawn->GetComponent<MeshRenderer>()->material()->renderQueue(), 3100);
    EXPECT_EQ(shared->renderQueue(), Material::kGeometryQueue) << "the shared material stays as it was";

    // The scene's manager keeps the stored switch; a grading effect follows it.
    ColorCorrectionManager* manager = ColorCorrectionManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Used here only as some Behaviour whose enabled flag can be watched, not for its render
    // queue.
    auto* effect = GameObject::Create("Grading")->AddComponent<OverrideRenderQueue>();
    manager->MobileColorGradings = {Ref<Behaviour>(effect)};
    manager->Toggle();
    EXPECT_TRUE(ColorCorrectionManager::GetEnabled());
    EXPECT_TRUE(effect->enabled());
    manager->Toggle();
    // The default of -1 tells a stored 0 apart from a missing key: switching off has to be written
    // down too.
    EXPECT_EQ(PlayerPrefs::GetInt("colorcorrection", -1), 0);
    EXPECT_FALSE(effect->enabled());
}

TEST_F(InGameMenuTest, TheCommunityLinkFollowsTheSystemLanguage) {
    MainMenu::VkUrl = "https://vk.example/group";
    MainMenu::TwitterUrl = "https://twitter.example/group";
    const char* old = std::getenv("LC_ALL");
    // The text is copied because setenv may make the pointer from getenv invalid; from here on old
    // only tells whether the variable was set.
    const std::string saved = old ? old : "";
    for (const auto& [locale, vk] : {std::pair{"ru_RU.UTF-8", true}, std::pair{"en_GB.UTF-8", false}}) {
        setenv("LC_ALL", locale, 1);
        // The menu picks the link as it opens, so an open one is closed first to go through that
        // choice again with the new locale.
        if (presenter->IsShown) Escape();
        MenuElements& menu = OpenMenu();
        EXPECT_EQ(Shown(menu.VkGroup), vk) << locale;
        EXPECT_EQ(Shown(menu.TwitterGroup), !vk) << locale;
    }
    if (old) setenv("LC_ALL", saved.c_str(), 1);
    else unsetenv("LC_ALL");
    // With the addresses empty the language no longer matters and no button may be left.
    MainMenu::VkUrl.clear();
    MainMenu::TwitterUrl.clear();
    if (presenter->IsShown) Escape();
    MenuElements& menu = OpenMenu();
    EXPECT_FALSE(Shown(menu.VkGroup) || Shown(menu.TwitterGroup) || Shown(menu.YoutubeGroup)) << "no page set, no button";
}

TEST_F(InGameMenuTest, ExportWritesEveryMachineButTheGroundAsOneClosedStl) {
    // The demo's wheels are machines of their own: an empty level first.
    for (Root* root : GameObject::FindObjectsOfType<Root>())
        if (!root->IsGround()) DestroyImmediate(root->gameObject());
    MenuElements& menu = OpenMenu();
    // The export is named after the slot and lands in the data folder.
    const fs::path file = dir / "garage.stl";
    menu.ExportMachine("stl");
    EXPECT_EQ(errors.size(), 1u) << "no machine yet: the error";
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(Shown(menu.Toast));

    Machine({0, 30, 0});
    // Five units from the first, so the two cubes do not touch and stay two closed bodies.
    Machine({5, 30, 0});
    Engine::Step(0.02f);  // the Roots start
    errors.clear();
    menu.ExportMachine("stl");
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(fs::exists(file));
    ASSERT_TRUE(Shown(menu.Toast));
    EXPECT_NE(menu.ToastMessage->text().find(file.string()), std::string::npos) << menu.ToastMessage->text();
    // Two separate cubes: 24 triangles with the ground left out, each box closed.
    const fs::path script = dir / "check.py";
    // A cube has 6 sides of 2 triangles, so two cubes make 24, and a count above that would mean
    // the ground came along. A positive volume shows that the faces point outwards. An assert that
    // fails ends Python with a non-zero code, which the check on std::system below catches.
    std::ofstream(script) << "import sys\nfrom stl import mesh\n"
                             "m = mesh.Mesh.from_file(sys.argv[1])\n"
                             "volume, _, _ = m.get_mass_properties()\n"
                             "assert len(m.vectors) == 24, len(m.vectors)\n"
                             "assert m.is_closed(), 'open'\n"
                             "assert volume > 0, volume\n";
    EXPECT_EQ(std::system((std::string(BRICKMOR_PYTHON) + " -W ignore " + script.string() + " " + file.string()).c_str()), 0);

    // A write that fails (a folder in the way) says so and shows no path.
    fs::remove(file);
    fs::create_directories(file / "blocker");
    // The toast of the export that worked is still up and would make the last check fail.
    menu.CloseSaveToast();
    errors.clear();
    menu.ExportMachine("stl");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(Shown(menu.Toast));
}

}  // namespace
