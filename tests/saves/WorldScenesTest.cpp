/*
 * Opens worlds through WorldSceneLoader and checks what then exists: the scenes loaded and their
 * order, the ground, the named objects and the "MapLoaded" announcement. The fixture resets the
 * engine, registers the scenes and records both events, then Open starts a load and steps the
 * engine so that the results can be looked up. Engine, SaveManager and the data path are shared by
 * the whole process, so each test has to leave them as it found them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SaveTestData.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/render/Light.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "saves/SaveManager.h"
#include "saves/worlds/WorldScenes.h"
#include "saves/worlds/WorldSceneLoader.h"

namespace fs = std::filesystem;

namespace {

// Adds nothing to Behaviour; it exists because LoadWorld needs a component as its host.
class WorldHost final : public Behaviour {};

class WorldScenesTest : public ::testing::Test {
protected:
    // The reset comes before RegisterAll because it also forgets what was given to the scenes. The
    // listeners are added last and capture this fixture.
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        dir_ = MakeTempDir("worlds");
        Application::SetPersistentDataPath(dir_);
        WorldScenes::RegisterAll();
        sceneLoaded_ = SceneManager::AddSceneLoaded([this](Scene s, LoadSceneMode) { order_.push_back(s.name()); });
        mapLoaded_ = EventBus::AddListener("MapLoaded", [this](const EventArgs&) { ++mapLoadedCount_; });
    }
    // The subscriptions go first, since their callbacks write to members of a fixture about to be
    // destroyed. The map id lives in a singleton and would otherwise choose the map of a later
    // test.
    void TearDown() override {
        sceneLoaded_.Reset();
        mapLoaded_.Reset();
        Engine::Reset();
        SaveManager::Instance().CurrentCustomMapId.clear();
        Application::SetPersistentDataPath("");
        fs::remove_all(dir_);
        Debug::SetStderrEnabled(true);
    }
    // Returns only whether the load was started. The three steps of 0.02 seconds let it run to its
    // end, so callers can check the scene right after.
    bool Open(WorldId world) {
        auto* host = GameObject::Create("menu")->AddComponent<WorldHost>();
        const bool started = WorldSceneLoader::LoadWorld(world, host);
        for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
        return started;
    }
    // The tag alone is not enough: the ground is the tagged object that also carries a Root. Gives
    // null when there is none.
    static GameObject* Ground() {
        for (GameObject* g : GameObject::FindGameObjectsWithTag("Terrain")) {
            if (g->GetComponent<Root>()) return g;
        }
        return nullptr;
    }

    std::string dir_;
    CallbackToken sceneLoaded_;
    Subscription mapLoaded_;
    std::vector<std::string> order_;
    int mapLoadedCount_ = 0;
};

}  // namespace

TEST(WorldSceneLoader, ParsesExactEnumerationNamesOnly) {
    struct Case {
        const char* text;
        WorldId want;
    };
    // "F_Rainy" is the scene of RainyWorld, not the name of the world, so it is refused like wrong
    // case and empty text.
    const Case cases[] = {{"RainyWorld", WorldId::RainyWorld}, {"F_Rainy", WorldId::Undefined},
                          {"rainyworld", WorldId::Undefined},  {"CustomWorld", WorldId::CustomWorld},
                          {"BigWorld", WorldId::BigWorld},     {"", WorldId::Undefined}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WorldSceneLoader::ParseWorld(c.text), c.want);
    }
    EXPECT_EQ(WorldSceneLoader::SceneName(WorldId::RainyWorld), "F_Rainy");
}

TEST_F(WorldScenesTest, EachWorldOpensOnTopOfTheCoreSceneWithItsGround) {
    struct Case {
        WorldId world;
        const char* scene;
        Vector3 groundPosition;
    };
    const Case cases[] = {
        {WorldId::StudioLight, "StudioLight", {0, 0, 0}},
        {WorldId::BigWorld, "BigWorld", {0, 0, 0}},
        {WorldId::RainyWorld, "F_Rainy", {0, 0, 0}},
        {WorldId::SpaceWorld, "SpaceWorld", {-56.3758f, 45.48224f, -66.63604f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The worlds open one after another without a reset, so the records are cleared to hold
        // this world's events alone.
        order_.clear();
        mapLoadedCount_ = 0;
        ASSERT_TRUE(Open(c.world));
        EXPECT_EQ(order_, (std::vector<std::string>{"LevelCore", c.scene}));
        GameObject* ground = Ground();
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->transform()->position(), c.groundPosition);
        EXPECT_GT(ground->transform()->childCount(), 0);
        EXPECT_NE(GameObject::Find("SpawnPoint"), nullptr);
        ASSERT_NE(GameObject::Find("Sun"), nullptr);
        EXPECT_NE(GameObject::Find("Sun")->GetComponent<Light>(), nullptr);
        EXPECT_EQ(mapLoadedCount_, 1) << "the world announces itself once";
    }
}

// The parts a composition gives the scenes are built into each level, and an engine reset forgets
// them with the scenes: the next composition's levels hold none of the earlier one's.
TEST_F(WorldScenesTest, ThePartsOfTheScenesGoWithAnEngineReset) {
    WorldScenes::AddCoreContent("CorePart", [] { GameObject::Create("CorePart"); });
    WorldScenes::AddWorldContent("WorldPart", [](std::string_view scene) { GameObject::Create("Part of " + std::string(scene)); });
    ASSERT_TRUE(Open(WorldId::StudioLight));
    EXPECT_NE(GameObject::Find("CorePart"), nullptr);
    EXPECT_NE(GameObject::Find("Part of StudioLight"), nullptr);

    Engine::Reset();
    // The reset dropped the scenes too, so they must be registered again before a world can open.
    WorldScenes::RegisterAll();
    ASSERT_TRUE(Open(WorldId::StudioLight));
    // Proves that the second level was really built; without it, the two missing parts below could
    // just mean an empty scene.
    EXPECT_NE(GameObject::Find("SpawnPoint"), nullptr);
    EXPECT_EQ(GameObject::Find("CorePart"), nullptr);
    EXPECT_EQ(GameObject::Find("Part of StudioLight"), nullptr);
}

TEST_F(WorldScenesTest, UndefinedWorldIsRefusedBeforeAnythingUnloads) {
    // Stands for whatever is open already. It must outlive both the refused call and the engine
    // steps after it.
    GameObject::Create("keep");
    EXPECT_FALSE(Open(WorldId::Undefined));
    EXPECT_TRUE(order_.empty());
    EXPECT_NE(GameObject::Find("keep"), nullptr);
}

TEST_F(WorldScenesTest, CustomWorldBuildsTheMapPackageAndAnnouncesIt) {
    // A package is found by map id and platform name below "maps". The folders are made first
    // because opening a stream does not create them.
    const fs::path scene = fs::path(dir_) / "maps" / "island" / Application::platform() / "scene";
    fs::create_directories(scene.parent_path());
    // "Flat" has a width of 0 and so no volume, which leaves "Beach" as the only child of the
    // ground. The unknown member must not make the package fail.
    std::ofstream(scene) << R"({"Name": "Island", "GroundPosition": {"x": 0, "y": 3, "z": 0},
        "Ground": [{"Name": "Beach", "Center": {"x": 0, "y": -0.5, "z": 0}, "Size": {"x": 50, "y": 1, "z": 50}},
                   {"Name": "Flat", "Size": {"x": 0, "y": 1, "z": 1}}],
        "Unknown": true})";
    SaveManager::Instance().CurrentCustomMapId = "island";
    ASSERT_TRUE(Open(WorldId::CustomWorld));
    EXPECT_EQ(order_, (std::vector<std::string>{"LevelCore", "CustomWorld"}));
    GameObject* ground = Ground();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->transform()->position(), Vector3(0, 3, 0));
    EXPECT_EQ(ground->transform()->childCount(), 1) << "a box without volume is dropped";
    EXPECT_EQ(mapLoadedCount_, 1);

    // The space world without a package of its own stands in for the built-in one.
    Engine::Reset();
    WorldScenes::RegisterAll();
    // Subscribes again after the reset; the assignment replaces the earlier subscription.
    mapLoaded_ = EventBus::AddListener("MapLoaded", [this](const EventArgs&) { ++mapLoadedCount_; });
    SaveManager::Instance().CurrentCustomMapId = "SpaceWorld";
    ASSERT_TRUE(Open(WorldId::CustomWorld));
    ASSERT_NE(Ground(), nullptr);
    EXPECT_EQ(Ground()->transform()->position(), Vector3(-56.3758f, 45.48224f, -66.63604f));
    // The count was not cleared: one from the island and one from here. A listener registered
    // twice would make it 3.
    EXPECT_EQ(mapLoadedCount_, 2);
}
