/*
 * Opens levels through the real scene loader on a throwaway data folder, then steps the engine and
 * counts what stands in the scene. The fixture prepares the shared SaveManager, listens on the
 * event bus and registers the scenes; a test picks a world, calls Open, and reads scenes,
 * machines, events and error texts afterwards. Loading is spread over frames, so results are only
 * meaningful after enough steps. SaveManager, TutorialManager and the injected input are
 * process-wide state, which is why flags, map ids and keys are put back. The last test loads no
 * world and checks the sea view components by themselves.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/BuildScene.h"
#include "app/ProjManager.h"
#include "app/menus/LoadStartBlueprint.h"
#include "core/EventBus.h"
#include "core/build/BuildController.h"
#include "core/components/DriverSeat.h"
#include "engine/input/InputInjector.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/events/StringEventArgs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "player/cameras/CameraController.h"
#include "player/sea/SeaLoadManager.h"
#include "saves/ExampleSave.h"
#include "saves/SaveManager.h"
#include "saves/worlds/InstalledMaps.h"
#include "saves/worlds/WorldSceneLoader.h"
#include "tutorial/TutorialManager.h"

namespace fs = std::filesystem;

namespace {

// An empty component: the loaders take a behaviour as host, and this one adds nothing of its own
// to the scene.
class Host final : public Behaviour {};

// The program's own composition of levels: the core scene and every world scene, opened as the
// menus open them, on a fresh data folder.
class WorldLevels : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        // The counter separates tests within one process, the process id and random number
        // separate runs, so no two tests share a data folder.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() / ("brickmor-worlds-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        Application::SetPersistentDataPath(dir_.string());
        SaveManager& saves = SaveManager::Instance();
        saves.Localize = nullptr;
        saves.LoadAfterScene = false;
        saves.CurrentCustomMapId.clear();
        BuildScene::Register();
        BuildScene::RegisterWorlds();
        subs_.push_back(EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (const auto* s = e.As<StringEventArgs>()) errors_.push_back(s->Text);
        }));
        subs_.push_back(EventBus::AddListener("MapLoaded", [this](const EventArgs&) { ++mapLoaded_; }));
    }
    void TearDown() override {
        // The listeners capture this fixture, so they go before anything else is torn down.
        subs_.clear();
        // Pending saves must be finished before remove_all below deletes the folder they are
        // written to.
        SaveManager::Instance().WaitForWrites();
        Engine::Reset();
        SaveManager::Instance().LoadAfterScene = false;
        SaveManager::Instance().CurrentCustomMapId.clear();
        Application::SetPersistentDataPath("");
        fs::remove_all(dir_);
        Debug::SetStderrEnabled(true);
    }

    // A failed ASSERT here returns from Open only, and the calling test carries on. LoadWorld has
    // to return true even for a custom map that turns out to be absent; that failure is expected
    // later, as a NewErrorMessage event.
    void Open(WorldId world) {
        Host* host = GameObject::Create("menu")->AddComponent<Host>();
        ASSERT_TRUE(WorldSceneLoader::LoadWorld(world, host));
        Steps(120);  // the machines are restored a few frames apart
    }
    // Each step is 0.02 s, so 50 steps make one simulated second.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(0.02f);
    }
    // Roots with a body, and how many of those hold a wheel.
    static std::vector<Root*> Machines() {
        // The ground root is left out even if it has a body, so a count of 0 means that nothing
        // has been built or restored.
        std::vector<Root*> out;
        for (Root* r : GameObject::FindObjectsOfType<Root>())
            if (r->Rigidbody && !r->IsGround()) out.push_back(r);
        return out;
    }
    // Adds 1 for each matching block on the roots Machines() returns; blocks attached to the
    // ground or to a root without a body are not counted.
    static int ItemsOf(ItemType type) {
        int n = 0;
        for (Root* r : Machines())
            for (MultiBlock* m : r->GetMultiBlocks()) n += m->ItemType == type;
        return n;
    }

    fs::path dir_;
    std::vector<std::string> errors_;
    int mapLoaded_ = 0;
    std::vector<Subscription> subs_;
};

TEST_F(WorldLevels, EachBuiltInWorldOpensANewLevelWithTheStarterCar) {
    struct Case {
        WorldId world;
        const char* scene;
        Vector3 groundAt;
    };
    const Case cases[] = {
        {WorldId::BigWorld, "BigWorld", {0, 0, 0}},
        {WorldId::SpaceWorld, "SpaceWorld", {-56.3758f, 45.48224f, -66.63604f}},
        {WorldId::StudioLight, "StudioLight", {0, 0, 0}},  // the tutorial places on the origin's grid
        {WorldId::RainyWorld, "F_Rainy", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Engine::Reset();
        BuildScene::RegisterWorlds();
        mapLoaded_ = 0;
        errors_.clear();
        // The count of 1 expected below holds only if a single listener is live: were the one from
        // SetUp still attached after the reset, one load would count 2.
        subs_.push_back(EventBus::AddListener("MapLoaded", [this](const EventArgs&) { ++mapLoaded_; }));
        Open(c.world);
        // Fatal, because the next lines index scenes 0 and 1. The core scene is expected first and
        // the world second.
        ASSERT_EQ(SceneManager::sceneCount(), 2);
        EXPECT_EQ(SceneManager::GetSceneAt(0).name(), "LevelCore");
        EXPECT_EQ(SceneManager::GetSceneAt(1).name(), c.scene);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), c.scene) << "new objects belong to the world";
        EXPECT_EQ(mapLoaded_, 1);
        Root* ground = SaveManager::Instance().GroundRoot.get();
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->gameObject()->scene().name(), c.scene);
        EXPECT_LT(Vector3::Distance(ground->transform()->position(), c.groundAt), 1e-3f);
        // The starter car, seven machines, stands in front of the player.
        EXPECT_EQ(Machines().size(), 7u);
        EXPECT_EQ(ItemsOf(ItemType::Cube), 27);
        EXPECT_EQ(ItemsOf(ItemType::Wheel), 4);
        EXPECT_EQ(ItemsOf(ItemType::DriverSeat), 1);
        EXPECT_EQ(ItemsOf(ItemType::Engine), 1);
        EXPECT_EQ(GameObject::FindObjectsOfType<LoadStartBlueprint>().size(), 1u);
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(errors_.empty()) << errors_.front();
    }
}

TEST_F(WorldLevels, ThePlayerSitsInTheStarterCarAndDrivesIt) {
    Open(WorldId::StudioLight);
    DriverSeat* seat = GameObject::FindObjectOfType<DriverSeat>();
    ASSERT_NE(seat, nullptr);
    MultiBlock* seatItem = seat->GetComponentInParent<MultiBlock>();
    ASSERT_NE(seatItem, nullptr);
    Steps(100);  // the car settles on its wheels
    Transform* body = seatItem->Root->transform();
    // Parked, it stands on its wheels (each turning about its up axis, level along the axle) and stays.
    for (Root* r : Machines())
        for (MultiBlock* m : r->GetMultiBlocks()) {
            // The wheel's up axis is its axle, so its y part is the sine of the tilt: 0.1 allows
            // just under 6 degrees from level.
            if (m->ItemType != ItemType::Wheel) continue;
            EXPECT_LT(std::abs(m->transform()->up().y), 0.1f) << "a wheel lies flat";
        }
    // Measured after settling, so the drop onto the wheels does not count; the next 250 steps are
    // five seconds of standing still.
    const Vector3 parked = body->position();
    Steps(250);
    EXPECT_LT(Vector3::Distance(parked, body->position()), 0.2f) << "the parked car runs off";
    const Vector3 before = body->position();
    // The seat is addressed by the GUID of the block that carries it, not by the DriverSeat
    // component.
    BuildController::PutLocalPlayerToSeat(seatItem->GUID.ToString());
    ASSERT_TRUE(seat->IsBusy);
    InputInjector::KeyDown(KeyCode::W);
    Steps(200);
    InputInjector::KeyUp(KeyCode::W);
    // Four seconds of throttle take it forward, away from where the player stood (both sides' wheels
    // roll the same way), on its wheels.
    const Vector3 moved = body->position() - before;
    EXPECT_GT(moved.z, 2.0f);
    // The limit scales with the distance: 10 forward allows less than 5 sideways. If the car
    // rolled backwards the limit would be negative and this check would fail too.
    EXPECT_LT(std::abs(moved.x), moved.z / 2) << "about straight on";
    EXPECT_LT(std::abs(moved.y), 1.0f);
}

TEST_F(WorldLevels, ACustomMapPackageOpensAndAMissingOneIsReported) {
    const fs::path scene = dir_ / "maps" / "island" / InstalledMaps::GetPlatformString() / "scene";
    fs::create_directories(scene.parent_path());
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before Open reads it.
    std::ofstream(scene) << R"({"Name": "Island", "GroundPosition": {"x": 0, "y": 3, "z": 0}, "SpawnPosition": {"x": 0, "y": 5, "z": 0},
        "Ground": [{"Name": "Beach", "Center": {"x": 0, "y": -0.5, "z": 0}, "Size": {"x": 50, "y": 1, "z": 50}}]})";
    SaveManager::Instance().CurrentCustomMapId = "island";
    Open(WorldId::CustomWorld);
    EXPECT_EQ(mapLoaded_, 1);
    ASSERT_NE(SaveManager::Instance().GroundRoot.get(), nullptr);
    // The 3 can only come from GroundPosition: the beach slab is centred at -0.5 and the spawn
    // point is at 5.
    EXPECT_FLOAT_EQ(SaveManager::Instance().GroundRoot->transform()->position().y, 3.0f);
    EXPECT_EQ(Machines().size(), 7u) << "a new level on a map gets the car too";
    EXPECT_TRUE(errors_.empty());

    SaveManager::Instance().CurrentCustomMapId = "gone";
    // This load follows the first without a reset. The counters carry over, so mapLoaded_ staying
    // at 1 means no second event, and the single error belongs to this load.
    Open(WorldId::CustomWorld);
    EXPECT_EQ(mapLoaded_, 1) << "no map stands";
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_.front().find("gone"), std::string::npos);
}

TEST_F(WorldLevels, ARestoredSaveGetsNoStarterCar) {
    Host* host = GameObject::Create("menu")->AddComponent<Host>();
    ASSERT_TRUE(SaveManager::Instance().LoadGameFromJson(ExampleSave::Example, host));
    Steps(400);
    EXPECT_EQ(SceneManager::GetSceneAt(1).name(), "BigWorld");
    // A starter car on top would give 25 + 7 = 32 machines and a second driver seat.
    EXPECT_EQ(Machines().size(), 25u) << "the example's machines only";
    EXPECT_EQ(ItemsOf(ItemType::DriverSeat), 1);
}

TEST_F(WorldLevels, TheTutorialStartsOnAnEmptyStudio) {
    TutorialManager::ActivateTutorial = true;
    Open(WorldId::StudioLight);
    // Cleared as soon as the level is open, since the flag is static and TearDown does not touch
    // it. This line runs even if the ASSERT inside Open fails.
    TutorialManager::ActivateTutorial = false;
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(Machines().empty()) << "the tutorial's script builds the car itself";
}

TEST_F(WorldLevels, TheSeaViewSetupFollowsTheScene) {
    // Without the sea interface the map camera stays off; the tiles take the look point.
    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->AddComponent<Camera>();
    GameObject* manager = GameObject::Create("SeaManager");
    auto* sea = manager->AddComponent<SeaLoadManager>();
    auto* setup = manager->AddComponent<ProjManager>();
    EXPECT_EQ(ProjManager::inst.get(), setup);
    // Read before any step, so the choice is already made while the component is being added;
    // SeaUICanvas therefore has to exist before ProjManager does.
    EXPECT_FALSE(setup->UseMapCamera);
    setup->cameraLookPos = {10, 0, 20};
    setup->SeaLoadExtNum = 2;
    setup->ApplySeaSettings();
    EXPECT_EQ(sea->originPos, Vector3(10, 0, 20));
    EXPECT_EQ(sea->ext, 2);
    Steps(1);
    EXPECT_EQ(main->GetComponent<CameraController>(), nullptr);
    // Destroyed at once rather than at the end of a frame, so that inst is already null on the
    // next line and free for the second manager.
    DestroyImmediate(manager);
    EXPECT_EQ(ProjManager::inst.get(), nullptr);

    // With it, the main camera gets the map camera once it starts.
    GameObject::Create("SeaUICanvas");
    GameObject* second = GameObject::Create("SeaManager");
    auto* withSea = second->AddComponent<ProjManager>();
    EXPECT_TRUE(withSea->UseMapCamera);
    Steps(1);
    EXPECT_NE(main->GetComponent<CameraController>(), nullptr);
}

}  // namespace
