/*
 * Checks the world choice: which cards it lists, which custom maps it accepts, and that a created
 * level really opens its world. WorldChoice keeps the noting scenes of MenuFixture and writes map
 * folders with an info.json under "maps" in the data folder. WorldsFromTheMenu registers the real
 * world scenes on top and counts "MapLoaded" events, so its tests end in opened worlds instead of
 * a list of names. The chosen world is static state in WorldSceneLoader, which every test here has
 * to leave as it found it.
 */
#include "app/menus/SelectWorldMenu.h"

#include <filesystem>

#include "MenuFixture.h"
#include "app/menus/CustomWorld.h"
#include "app/services/MapFolderUtils.h"
#include "core/components/TerrainRootProxy.h"
#include "engine/ui/InputField.h"
#include "saves/worlds/InstalledMaps.h"
#include "saves/worlds/MapEventArgs.h"
#include "saves/worlds/WorldScenes.h"

namespace fs = std::filesystem;

namespace {

class WorldChoice : public MenuFixture {
protected:
    void TearDown() override {
        // MenuFixture resets SaveManager's custom map fields but not these of the loader. BigWorld
        // has to be current again because a test here expects it before anything was chosen.
        WorldSceneLoader::CurrentCustomMapId.clear();
        WorldSceneLoader::CurrentCustomMapName.clear();
        WorldSceneLoader::SetCurrentWorld(WorldId::BigWorld);
        MenuFixture::TearDown();
    }
    void OpenWorlds() {
        Visit();
        Click("PlayButton");
        Click("NewGameButton");
        // Several frames pass before the list is read or a card is clicked, as the cards need not
        // be complete in the frame of the click.
        for (int i = 0; i < 4; ++i) Engine::Step(0.02f);
        ASSERT_TRUE(Shown("SelectWorldCanvas"));
    }
    // A map folder with its info; `minutesAgo` ages it for file systems without creation times.
    void InstallMap(const std::string& id, const std::string& name, int minutesAgo) {
        const fs::path folder = dir / "maps" / id;
        fs::create_directories(folder);
        std::ofstream(folder / "info.json") << R"({"name": ")" << name << R"(", "version": "1", "author": "a"})";
        // Has to come last: creating info.json inside the folder changes the folder's own write
        // time and would undo the ageing.
        fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    }
    // Names of the list's entries, in order.
    static std::vector<std::string> Cards() {
        std::vector<std::string> out;
        Transform* content = GameObject::Find("WorldsListContent")->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            GameObject* child = content->GetChild(i)->gameObject();
            // A custom map gives its id and title, as in "newer:New Peak". Any other child gives
            // its object name, as with "Default" and "MoreWorldsCard".
            if (auto* card = child->GetComponent<CustomWorld>()) out.push_back(card->ID + ":" + card->Title->text());
            else out.push_back(child->name());
        }
        return out;
    }
};

TEST_F(WorldChoice, InstalledMapsFollowTheBuiltInCardsNewestFirstAndOnlyFoldersWithInfoCount) {
    fs::create_directories(dir / "maps");
    InstallMap("older", "Older Isle", 60);
    InstallMap("newer", "New Peak", 1);
    fs::create_directories(dir / "maps" / "noinfo");
    std::ofstream(dir / "maps" / "fake") << "a file named like a map";
    // The three are the folders older, newer and noinfo; the plain file "fake" is not counted. A
    // folder without info.json is thus found here but gets no card, as the list below shows.
    EXPECT_EQ(InstalledMaps::FindInstalledMaps().size(), 3u);
    EXPECT_FALSE(MapFolderUtils::IsMapInstalled("fake", "maps"));
    EXPECT_EQ(InstalledMaps::GetPlatformString(), "Linux");

    OpenWorlds();
    EXPECT_EQ(Cards(), (std::vector<std::string>{"Default", "newer:New Peak", "older:Older Isle", "MoreWorldsCard"}))
        << "the way to the maps browser comes last";

    // Seen from inside the maps folder, "../maps" names that folder itself, so accepting it would
    // put every installed map at stake.
    EXPECT_FALSE(MapFolderUtils::DeleteMap("../maps"));
    EXPECT_TRUE(fs::exists(dir / "maps" / "older"));
    EXPECT_TRUE(MapFolderUtils::DeleteMap("older"));
    // The screen is left and opened again so that its list is built anew from the folders that
    // remain.
    PressEscape();
    EXPECT_TRUE(Shown("LoadOrNewCanvas"));
    Click("NewGameButton");
    for (int i = 0; i < 4; ++i) Engine::Step(0.02f);
    EXPECT_EQ(Cards(), (std::vector<std::string>{"Default", "newer:New Peak", "MoreWorldsCard"}));
}

TEST_F(WorldChoice, OnlyTheShownMenuTakesACustomMapAndOnlyByAPlainFolderName) {
    fs::create_directories(dir / "maps");
    InstallMap("island", "Sunny Island", 1);
    Visit();
    MapEventArgs map;
    map.ID = "island";
    map.Name = "Sunny Island";
    EventBus::DispatchEvent("OpenCustomMap", map);
    EXPECT_EQ(WorldSceneLoader::CurrentWorld(), WorldId::BigWorld) << "the hidden menu does not listen";
    EXPECT_FALSE(Shown("CreateCanvas"));

    Click("PlayButton");
    Click("NewGameButton");
    for (int i = 0; i < 4; ++i) Engine::Step(0.02f);
    // Only the id changes between the rounds while the name stays valid, so the refusal must rest
    // on the id alone. Both path forms and the empty id have to leave the current world untouched.
    for (const char* hostile : {"../island", "maps/island", ""}) {
        map.ID = hostile;
        EventBus::DispatchEvent("OpenCustomMap", map);
        EXPECT_EQ(WorldSceneLoader::CurrentWorld(), WorldId::BigWorld) << hostile;
    }
    // The same map now comes through its card with the plain folder name as id, and both id and
    // name must reach the loader.
    Click("CustomWorldOpen");
    EXPECT_EQ(WorldSceneLoader::CurrentWorld(), WorldId::CustomWorld);
    EXPECT_EQ(WorldSceneLoader::CurrentCustomMapId, "island");
    EXPECT_EQ(WorldSceneLoader::CurrentCustomMapName, "Sunny Island");
    ASSERT_TRUE(Shown("CreateCanvas"));
    // The offered name is built from the map id, not the title, and starts at 0 as no slot of that
    // name exists.
    EXPECT_EQ(GameObject::Find("GameNameInput")->GetComponent<InputField>()->text(), "island0");
    PressEscape();
    EXPECT_TRUE(Shown("MapsBrowserCanvas")) << "a custom map's create screen leads back to the maps browser";
}

// The real world scenes: each world of the menu opens and announces itself; a map package is built
// with its terrain as building ground.
class WorldsFromTheMenu : public WorldChoice {
protected:
    void SetUp() override {
        WorldChoice::SetUp();
        // Comes after the base SetUp, which registers the noting scenes; in the other order those
        // would be registered last.
        WorldScenes::RegisterAll();
        mapLoaded = EventBus::AddListener("MapLoaded", [this](const EventArgs&) { ++announced; });
    }
    void TearDown() override {
        mapLoaded.Reset();
        WorldChoice::TearDown();
    }
    // Starts from a fresh visit to the menu, so it can be called repeatedly in one test. SetText
    // replaces the offered default name before the click.
    void CreateOn(const char* card, const std::string& name) {
        OpenWorlds();
        Click(card);
        Engine::Step(0.02f);
        ASSERT_TRUE(Shown("CreateCanvas"));
        GameObject::Find("GameNameInput")->GetComponent<InputField>()->SetText(name);
        Click("CreateButton");
        for (int i = 0; i < 4; ++i) Engine::Step(0.02f);
    }
    int announced = 0;
    Subscription mapLoaded;
};

TEST_F(WorldsFromTheMenu, TheRainyCardOpensTheBuiltInWorldWithoutADownload) {
    bool downloaded = false;
    SaveManager::Instance().DownloadRainyMap = [&](std::function<void()>) { downloaded = true; };
    CreateOn("RainyWorldCard", "wet");
    // The hook holds a reference to the local flag, so it has to go before that variable does.
    SaveManager::Instance().DownloadRainyMap = nullptr;
    EXPECT_FALSE(downloaded);
    // The rainy world is a built-in one, yet it travels in the custom map fields, with a fixed id
    // and name.
    EXPECT_EQ(SaveManager::Instance().CurrentCustomMapId, "RainyWorld");
    EXPECT_EQ(SaveManager::Instance().CurrentCustomMapName, "Rainy World");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "LevelCore");
    // The two scenes are the core scene, which stays the active one, and the world loaded beside
    // it.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WorldsFromTheMenu, AMapPackageOpensWithItsTerrainAsBuildingGround) {
    fs::create_directories(dir / "maps");
    InstallMap("island", "Sunny Island", 1);
    // The scene file sits in a subfolder named after the platform, here maps/island/Linux/scene.
    const fs::path scene = dir / "maps" / "island" / InstalledMaps::GetPlatformString() / "scene";
    fs::create_directories(scene.parent_path());
    // The beach is 1 high and centred at y -0.5, so its top lies at -0.5 + 0.5 = 0 in its own
    // coordinates; GroundPosition carries a separate height of 3.
    std::ofstream(scene) << R"({"Name": "Island", "GroundPosition": {"x": 0, "y": 3, "z": 0},
        "Ground": [{"Name": "Beach", "Center": {"x": 0, "y": -0.5, "z": 0}, "Size": {"x": 50, "y": 1, "z": 50}}]})";
    CreateOn("CustomWorldOpen", "isle");
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(GameObject::FindObjectsOfType<TerrainRootProxy>().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(WorldsFromTheMenu, EachBuiltInWorldOpensFromTheMenuOnTheCoreScene) {
    struct Case {
        const char* card;
        const char* scene;
    };
    for (const Case c : {Case{"BigWorldCard", "BigWorld"}, Case{"SpaceWorldCard", "SpaceWorld"},
                         Case{"StudioLightCard", "StudioLight"}}) {
        SCOPED_TRACE(c.card);
        // With this on, the big world starts empty like the others instead of restoring the
        // example level.
        PlayerPrefs::SetInt("EmptyBigWorld", 1);
        CreateOn(c.card, std::string("level-") + c.card);
        // Fatal because GetSceneAt(1) below needs a second scene. A count of 2 in each round also
        // shows that the world of the round before is gone.
        ASSERT_EQ(SceneManager::sceneCount(), 2);
        EXPECT_EQ(SceneManager::GetSceneAt(0).name(), "LevelCore");
        EXPECT_EQ(SceneManager::GetSceneAt(1).name(), c.scene);
        EXPECT_EQ(SaveManager::Instance().SaveName, std::string("level-") + c.card);
        EXPECT_TRUE(errors.empty());
    }
}

}  // namespace
