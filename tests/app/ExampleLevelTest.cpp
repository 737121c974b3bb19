#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include "app/BuildScene.h"
#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Block.h"
#include "core/Root.h"
#include "core/MultiblocksManager.h"
#include "core/bearings/Bearing.h"
#include "core/bearings/JointData.h"
#include "core/build/BuildController.h"
#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "player/SeatController.h"
#include "player/driving/CarController.h"
#include "player/driving/CarUI.h"
#include "saves/ExampleSave.h"
#include "saves/SaveJson.h"
#include "saves/SaveManager.h"

namespace fs = std::filesystem;

namespace {

class Host final : public Behaviour {};

struct Figures {
    size_t groundItems = 0, dynamicRoots = 0, items = 0, bearings = 0;
    bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Figures& f) {
    return out << "ground " << f.groundItems << ", dynamic " << f.dynamicRoots << ", items " << f.items
               << ", bearings " << f.bearings;
}

Figures FiguresOf(const LevelSave& save) {
    Figures f;
    if (save.GroundRoot) {
        f.groundItems = save.GroundRoot->Multiblocks.size();
        f.bearings = save.GroundRoot->Bearings.size();
    }
    f.dynamicRoots = save.DynamicRoots.size();
    f.items = f.groundItems;
    for (const RootSave& r : save.DynamicRoots) {
        f.items += r.Multiblocks.size();
        f.bearings += r.Bearings.size();
    }
    return f;
}

Figures FiguresOfScene(const Root& ground) {
    Figures f;
    for (Root* root : GameObject::FindObjectsOfType<Root>()) {
        const size_t items = root->GetMultiBlocks().size();
        f.items += items;
        f.bearings += root->Bearings.size();
        if (root == &ground) f.groundItems = items;
        else if (root->Rigidbody) ++f.dynamicRoots;
    }
    return f;
}

const Figures kExample{256, 25, 405, 17};

// The example opened the way the menu opens it: the level text, its world, the build scene that
// restores it; then saved again at once.
class ExampleLevel : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() / ("brickmor-example-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        Application::SetPersistentDataPath(dir_.string());
        BuildScene::Register();
        // The build scene stands for the core scene and builds the world it stands on.
        SceneManager::RegisterScene("LevelCore", [] { BuildScene::Build(); });
        SceneManager::RegisterScene("BigWorld", [] {});
        SaveManager& saves = SaveManager::Instance();
        saves.LoadAfterScene = false;
        saves.SaveName = "bigworld-example";
        saves.CurrentCustomMapId.clear();
        saves.CurrentCustomMapName.clear();
        saves.Localize = nullptr;
        saves.AfterSaveAction = nullptr;
    }
    void TearDown() override {
        SaveManager::Instance().WaitForWrites();
        SaveManager::Instance().LoadAfterScene = false;
        SaveManager::Instance().AfterSaveAction = nullptr;
        Engine::Reset();
        Application::SetPersistentDataPath("");
        fs::remove_all(dir_);
        Debug::SetStderrEnabled(true);
    }
    template <class F>
    static bool StepUntil(F&& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) Engine::Step(0.02f);
        return done();
    }
    // Opens the example level through the menu's entry and steps until it is loaded.
    static bool LoadExample() {
        bool loaded = false;
        Subscription loadedSub = EventBus::AddListener("SaveLoaded", [&](const EventArgs&) { loaded = true; });
        Host* menu = GameObject::Create("MainMenu")->AddComponent<Host>();
        return SaveManager::Instance().LoadExampleSave(menu) && StepUntil([&] { return loaded; });
    }
    // Items of one kind in every Root of the scene.
    static std::vector<MultiBlock*> ItemsOf(ItemType type) {
        std::vector<MultiBlock*> out;
        for (Root* root : GameObject::FindObjectsOfType<Root>())
            for (MultiBlock* item : root->GetMultiBlocks())
                if (item->ItemType == type) out.push_back(item);
        return out;
    }
    // Saves the level and steps the scene until the slot file is written (20 s at most); true when it was.
    static bool SaveAndWait(SaveManager& saves) {
        bool written = false;
        saves.AfterSaveAction = [&](bool ok) { written = ok; };
        EventBus::Instance()->StartCoroutine(saves.SaveLevel());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!written && std::chrono::steady_clock::now() < until) {
            Engine::Step(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        saves.AfterSaveAction = nullptr;
        return written;
    }

    fs::path dir_;
};

TEST_F(ExampleLevel, TheTextIsALevelOnBigWorldWithItsFigures) {
    const auto read = SaveJson::ReadLevelSave(ExampleSave::Example);
    ASSERT_TRUE(read) << read.error;
    const LevelSave& save = *read.value;
    EXPECT_EQ(save.Version, 5);
    EXPECT_EQ(save.MapName, "BigWorld");
    EXPECT_EQ(save.CustomMapId, "");
    EXPECT_EQ(save.CustomMapName, "");
    EXPECT_NEAR(save.PlayerPosition.x, -5.397f, 1e-3f);
    EXPECT_NEAR(save.PlayerPosition.y, 0.080f, 1e-3f);
    EXPECT_NEAR(save.PlayerPosition.z, 20.155f, 1e-3f);
    EXPECT_FALSE(save.InDriverSeat);
    EXPECT_EQ(save.QuickAccess, (std::vector<int32_t>{-1, 0, 33, 38, -1, -1, -1, -1, -1, -1, 2, -1, -1, -1, -1}));
    EXPECT_EQ(FiguresOf(save), kExample);

    // Python's json reads the data file the same way, and it is the text the game holds.
    const std::string data = std::string(BRICKMOR_SOURCE_DIR) + "/saves/data/ExampleSave.json";
    const fs::path script = dir_ / "check.py";
    std::ofstream(script) << R"PY(
import json, sys
text = open(sys.argv[1], encoding='utf-8').read()
d = json.loads(text)
g, dyn = d['GroundRoot'], d['DynamicRoots']
assert (d['Version'], d['MapName'], d['CustomMapId'], d['CustomMapName']) == (5, 'BigWorld', '', ''), d['MapName']
assert len(g['Multiblocks']) == 256 and len(dyn) == 25
assert len(g['Multiblocks']) + sum(len(r['Multiblocks']) for r in dyn) == 405
assert len(g['Bearings']) + sum(len(r['Bearings']) for r in dyn) == 17
assert all(r['Joint'] is None or r['MultiblockAttachedToBearingGUID'] for r in dyn)
print(len(text))
)PY";
    const std::string cmd = std::string(BRICKMOR_PYTHON) + " '" + script.string() + "' '" + data + "' > '" +
                            (dir_ / "out.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream out(dir_ / "out.txt");
    size_t length = 0;
    out >> length;
    EXPECT_EQ(length, ExampleSave::Example.size()) << "the compiled text is the data file";
}

TEST_F(ExampleLevel, LoadsThroughTheMenuEntryAndSavesBackTheSameFigures) {
    ASSERT_TRUE(LoadExample());
    SaveManager& saves = SaveManager::Instance();
    EXPECT_TRUE(saves.LoadAfterScene);
    EXPECT_EQ(FiguresOf(saves.LoadedSave), kExample);
    Root* ground = saves.GroundRoot.get();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(FiguresOfScene(*ground), kExample) << "every record stands in the scene";

    // The showcase works once restored: the car's seat drives its engine, the engine its four wheel
    // bearings, the controllers hold their bearings, and the windmill turns.
    const std::vector<MultiBlock*> seats = ItemsOf(ItemType::DriverSeat);
    MultiBlock* seatItem = seats.empty() ? nullptr : seats.back();
    ASSERT_TRUE(seatItem && seatItem->Connection);
    EXPECT_EQ(seatItem->Connection->OutgoingConnections.size(), 1u) << "seat to engine";
    int engineBearings = 0, controllerBearings = 0;
    for (Root* root : GameObject::FindObjectsOfType<Root>())
        for (const Ref<Bearing>& b : root->Bearings)
            if (b) engineBearings += b->IsControlledByEngine ? 1 : 0;
    for (Controller* c : GameObject::FindObjectsOfType<Controller>()) controllerBearings += static_cast<int>(c->BearingInfos.size());
    EXPECT_EQ(engineBearings, 6) << "four wheels, the windmill and the roundabout";
    EXPECT_EQ(controllerBearings, 3) << "the crane's two and the turret";

    // The engines on the ground turn the windmill and the roundabout.
    std::vector<std::pair<Transform*, Quaternion>> turned;
    for (const Ref<Bearing>& b : ground->Bearings) {
        if (!b || !b->IsControlledByEngine || !b->ParentBlock) continue;
        if (ConfigurableJoint* joint = b->ParentBlock->GetJointBySide(b->Side))
            turned.emplace_back(joint->transform(), joint->transform()->rotation());
    }
    ASSERT_EQ(turned.size(), 2u);
    for (int i = 0; i < 100; ++i) Engine::Step(0.02f);
    for (const auto& [t, before] : turned) EXPECT_GT(Quaternion::Angle(before, t->rotation()), 5.0f);

    // Saved right after: the same figures come back out of the slot file.
    ASSERT_TRUE(SaveAndWait(saves));
    const auto back = SaveManager::ReadLevelSave(*SaveManager::GetSavePath("bigworld-example", 5));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(FiguresOf(*back.value), kExample);
    EXPECT_EQ(back.value->MapName, "BigWorld");
}

// Nobody in it, the car stands where it was parked, on its four wheels: wheels hung flat beside their
// axles left it on its frame, shuffling round in circles, a full turn in twenty seconds.
TEST_F(ExampleLevel, TheParkedCarStandsStillOnItsWheels) {
    ASSERT_TRUE(LoadExample());
    const std::vector<MultiBlock*> seats = ItemsOf(ItemType::DriverSeat), wheels = ItemsOf(ItemType::Wheel);
    ASSERT_EQ(seats.size(), 1u);
    Root* car = seats.front()->Root.get();
    ASSERT_TRUE(car);
    ASSERT_EQ(wheels.size(), 4u);
    for (int i = 0; i < 100; ++i) Engine::Step(0.02f);  // settles on its wheels
    Transform* body = car->transform();
    const Vector3 at = body->position();
    const Quaternion facing = body->rotation();
    for (MultiBlock* wheel : wheels) {
        // A wheel turns about its up axis: level, along the axle, when it stands on the ground.
        EXPECT_LT(std::abs(wheel->transform()->up().y), 0.1f) << "the wheel lies flat";
        for (Collider* c : wheel->GetComponentsInChildren<Collider>())
            EXPECT_LT(c->bounds().min().y, body->position().y) << "the wheel reaches below the frame";
    }
    for (int i = 0; i < 1500; ++i) Engine::Step(0.02f);
    Vector3 moved = body->position() - at;
    moved.y = 0;
    // The turret swinging on its roof rocks it a little.
    EXPECT_LT(moved.magnitude(), 0.25f);
    EXPECT_LT(Quaternion::Angle(facing, body->rotation()), 5.0f);
}

// Every dynamic Root's joint as peers would see it: connected Root, motions and drives.
std::map<std::string, std::string> JointsOfScene() {
    std::map<std::string, std::string> out;
    for (Root* root : GameObject::FindObjectsOfType<Root>()) {
        const std::optional<JointData> j = root->GetJointData();
        if (!j) continue;
        out[root->GUID.ToString()] = j->ConnectedRigidbodyRootGuid + " " + std::to_string(int(j->AngularXMotion)) +
                                     std::to_string(int(j->AngularYMotion)) + std::to_string(int(j->AngularZMotion)) +
                                     " " + std::to_string(j->positionSpringAngularXDrive) + " " +
                                     std::to_string(j->positionDamperAngularXDrive);
    }
    return out;
}

// Driving the example's car in the first-person view, saved, and loaded again: the same view, the
// seat taken, the joints as they were; the seat's own record is in the save.
TEST_F(ExampleLevel, ASaveMadeWhileDrivingInFirstPersonComesBackDriving) {
    ASSERT_TRUE(LoadExample());
    const std::vector<MultiBlock*> seats = ItemsOf(ItemType::DriverSeat);
    MultiBlock* seatItem = seats.empty() ? nullptr : seats.back();
    ASSERT_NE(seatItem, nullptr);
    const std::string seatGuid = seatItem->GUID.ToString();
    int entered = 0;
    Subscription enterSub = EventBus::AddListener("EnterSeat", [&](const EventArgs&) { ++entered; });
    BuildController::PutLocalPlayerToSeat(seatGuid);
    ASSERT_EQ(entered, 1);
    ASSERT_NE(CarUI::Instance(), nullptr);
    CarUI::Instance()->OnCameraClicked();
    for (int i = 0; i < 5; ++i) Engine::Step(0.02f);
    const auto joints = JointsOfScene();
    ASSERT_FALSE(joints.empty());

    SaveManager& saves = SaveManager::Instance();
    ASSERT_TRUE(SaveAndWait(saves));
    const std::string path = *SaveManager::GetSavePath("bigworld-example", 5);
    const auto back = SaveManager::ReadLevelSave(path);
    ASSERT_TRUE(back) << back.error;
    EXPECT_TRUE(back.value->InDriverSeat);
    EXPECT_EQ(back.value->DriverSeatGUID, seatGuid);
    EXPECT_EQ(back.value->DriverSeatCameraMode, 1);
    bool seatRecord = false;
    for (const RootSave& r : back.value->DynamicRoots)
        for (const MultiblockSave& m : r.Multiblocks)
            if (m.ItemType == ItemType::DriverSeat) seatRecord = m.DriverSeat.has_value();
    EXPECT_TRUE(seatRecord) << "the seat's DriverSeatSave";

    bool loaded = false;
    Subscription loadedSub = EventBus::AddListener("SaveLoaded", [&](const EventArgs&) { loaded = true; });
    entered = 0;
    ASSERT_TRUE(saves.LoadCompressedSaveFile(path, EventBus::Instance()));
    ASSERT_TRUE(StepUntil([&] { return loaded; }));
    for (int i = 0; i < 5; ++i) Engine::Step(0.02f);
    EXPECT_EQ(entered, 0) << "a restored seat raises no \"EnterSeat\"";
    ASSERT_NE(SeatController::Instance(), nullptr);
    EXPECT_EQ(SeatController::Instance()->Mode, SeatController::ViewMode::Car);
    ASSERT_NE(CarUI::Instance(), nullptr);
    EXPECT_EQ(CarUI::Instance()->CurrentCameraMode, CarUI::CarCameraMode::FirstPerson);
    MultiBlock* again = MultiblocksManager::Instance()->GetMultiBlock(seatGuid);
    ASSERT_NE(again, nullptr);
    DriverSeat* seat = again->GetComponentInChildren<DriverSeat>(true);
    ASSERT_NE(seat, nullptr);
    EXPECT_TRUE(seat->IsBusy);
    EXPECT_EQ(seat->CarController.get(), CarController::Instance());
    EXPECT_EQ(JointsOfScene(), joints);
}

}  // namespace
