/*
 * Follows a new installation from an empty data folder to loading saves. The start-up component
 * first has to create the data folders, then saves naming different worlds are written as JSON and
 * handed to the save manager. Built-in worlds must open without an error, while a custom map that
 * is not installed must be refused with a message. Errors are gathered through an event listener,
 * and the save manager is a shared instance whose state the fixture resets.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/CreateFoldersIfNotExist.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "saves/SaveJson.h"
#include "saves/SaveManager.h"
#include "saves/worlds/WorldSceneLoader.h"
#include "saves/worlds/WorldScenes.h"

namespace fs = std::filesystem;

namespace {

// A behaviour without logic of its own, there to be passed to the save manager as the host of a
// load.
class Host final : public Behaviour {};

// A fresh install: an empty data folder, the start-up component, then saves made on each world.
class FreshInstall : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        // Process id, counter and random number together give a new folder name for each test,
        // even if an earlier run left its folder behind.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() / ("brickmor-startup-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        Application::SetPersistentDataPath(dir_.string());
        errors_ = EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (const auto* s = e.As<StringEventArgs>()) messages_.push_back(s->Text);
        });
        SaveManager& saves = SaveManager::Instance();
        // Without a translation hook the error messages arrive as their plain keys, which the test
        // compares.
        saves.Localize = nullptr;
        saves.DownloadRainyMap = nullptr;
        saves.LoadAfterScene = false;
    }
    void TearDown() override {
        // The listener writes into this fixture, so it is dropped before the rest is torn down.
        errors_.Reset();
        Engine::Reset();
        SaveManager::Instance().LoadAfterScene = false;
        Application::SetPersistentDataPath("");
        fs::remove_all(dir_);
        Debug::SetStderrEnabled(true);
    }

    // Builds a small save with a version, a map name, an optional custom map id and an empty
    // ground root, and returns it as JSON text.
    static std::string LevelOn(std::string_view map, std::string_view customId = {}) {
        LevelSave save;
        save.Version = 5;
        save.MapName = std::string(map);
        save.CustomMapId = std::string(customId);
        save.GroundRoot = RootSave{};
        return SaveJson::Write(save);
    }

    fs::path dir_;
    std::vector<std::string> messages_;
    Subscription errors_;
};

TEST_F(FreshInstall, StartUpMakesTheMapFoldersAndBuiltInWorldsReopen) {
    ASSERT_TRUE(fs::is_empty(dir_));
    GameObject::Create("CreateFoldersIfNotExist")->AddComponent<CreateFoldersIfNotExist>();
    Engine::Step(0.02f);
    EXPECT_TRUE(fs::is_directory(dir_ / "maps"));
    EXPECT_TRUE(fs::is_directory(dir_ / "paid"));
    CreateFoldersIfNotExist::CreateDataFolders();  // a second start finds them and keeps them
    EXPECT_TRUE(fs::is_directory(dir_ / "maps"));
    // A name that climbs out of the data folder is refused, and nothing may appear beside that
    // folder.
    EXPECT_FALSE(CreateFoldersIfNotExist::EnsureDataFolder("../outside"));
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "outside"));

    struct Case {
        const char* map;
        const char* customId;
        bool opens;
        const char* why;
    };
    const Case cases[] = {
        {"SpaceWorld", "", true, "the space world is built in"},
        {"RainyWorld", "", true, "the rainy world is built in, no download needed"},
        {"CustomWorld", "island", false, "a custom map that is not installed is still reported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from a reset engine, so the worlds are registered again, old messages
        // dropped and the listener added anew, all before the load that may report an error.
        Engine::Reset();
        WorldScenes::RegisterAll();
        messages_.clear();
        errors_ = EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (const auto* s = e.As<StringEventArgs>()) messages_.push_back(s->Text);
        });
        Host* host = GameObject::Create("menu")->AddComponent<Host>();
        // The answer comes back at once, but the world is inspected only after the three steps
        // below.
        EXPECT_EQ(SaveManager::Instance().LoadGameFromJson(LevelOn(c.map, c.customId), host), c.opens);
        for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
        if (c.opens) {
            // The streamed part is evaluated only if the check fails, so front() is never called
            // on an empty list.
            EXPECT_TRUE(messages_.empty()) << messages_.front();
            // Both built-in names lead to the same world id, so SpaceWorld and RainyWorld each end
            // up as CustomWorld.
            EXPECT_EQ(WorldSceneLoader::CurrentWorld(), WorldId::CustomWorld);
            EXPECT_NE(GameObject::Find("MapLoaded"), nullptr) << "the built-in world stands in";
        } else {
            // Comparing the whole list also rules out a second message for the same refusal.
            EXPECT_EQ(messages_, (std::vector<std::string>{"Slots.MapNotInstalled"}));
        }
    }
}

}  // namespace
