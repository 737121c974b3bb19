/*
 * Checks that a downloaded save comes back with online groups that match its machines, and that a
 * whole machine changes owner when the guest takes one part of it. SetUp serves the compressed
 * example through a fake HTTP client, puts its address in the room's properties, joins the game as
 * actor 2 and steps the download until the save has loaded. The tests start from that restored
 * scene, with the car still the master's, and read ownership from the local GroupsManager and from
 * the events the raw peer received.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "app/BuildScene.h"
#include "core/ConnectedBodiesCollector.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/build/BuildController.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/tools/GravityTool.h"
#include "engine/scene/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/web/FakeHttp.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "saves/ExampleSave.h"
#include "saves/SaveManager.h"
#include "saves/SaveSlotFiles.h"
#include "tests/online/HubRoomFixture.h"

namespace {

namespace fs = std::filesystem;

// The example level as a guest downloads it: the game is actor 2 in a hub room whose master is the
// raw peer m, which published the save's address; the build scene the program uses restores it.
class RestoredGroups : public HubRoomFixture<> {
protected:
    RestoredGroups() { served = {&m}; }
    void SetUp() override {
        StartHubSession(hub);
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("restored-groups-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        Application::SetPersistentDataPath(dir_.string());
        BuildScene::Register();
        SceneManager::RegisterScene("LevelCore", [] { BuildScene::Build(); });
        SceneManager::RegisterScene("BigWorld", [] {});
        const std::string path = (dir_ / "example_5_bms.txt").string();
        std::string error;
        // Going through a real file gives the response below the very compressed bytes the writer
        // makes; the read is binary so that none of them is altered.
        ASSERT_TRUE(SaveSlotFiles::WriteCompressed(path, ExampleSave::Example, &error)) << error;
        std::ifstream in(path, std::ios::binary);
        const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        http_.SetResponse(HttpMethod::Get, kUrl, {200, body, {}, ""});
        SaveManager::Instance().Http = &http_;

        m.client.Connect("hub", "1.0");
        Pump();
        m.client.CreateRoom("r", RoomOptions{}, "onlineplaylobby");
        Pump();
        // The address has to be in the room's properties before the game starts its download, so
        // the master sets it ahead of the game's join.
        NetMap props;
        props["saveurl"] = std::string(kUrl);
        m.client.SetRoomProperties(props);
        manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
        manager->Connect("game");
        Pump();
        manager->Client()->JoinRoom("r");
        Pump();
        ASSERT_EQ(manager->LocalActorNumber(), 2);

        manager->ChangeState(OnlinePlayState::DownloadingMap, EventArgs::None());
        // Ends at SaveLoaded or after 1500 rounds, so a load that hangs fails at the assertion
        // below instead of blocking the run. Each round runs the queued main-thread work and then
        // pumps the session once.
        for (int i = 0; i < 1500 && manager->CurrentState != OnlinePlayState::SaveLoaded; ++i) {
            MainThreadQueue::Drain();
            Pump(1);
        }
        ASSERT_EQ(manager->CurrentState, OnlinePlayState::SaveLoaded);
        groups = GroupsManager::Instance();
        ASSERT_NE(groups, nullptr);
    }
    void TearDown() override {
        // SaveManager is shared between tests while http_ is a member of the fixture, so the
        // pointer is cleared before http_ is destroyed. LoadAfterScene is reset because it would
        // otherwise carry over into the next test.
        SaveManager::Instance().Http = nullptr;
        SaveManager::Instance().LoadAfterScene = false;
        HubRoomFixture::TearDown();
        Application::SetPersistentDataPath("");
        fs::remove_all(dir_);
    }

    static constexpr const char* kUrl = "http://127.0.0.1:8080/onlineplay/saves/example.gz";
    RawPeer m{hub, "m"};
    OnlinePlayManager* manager = nullptr;
    GroupsManager* groups = nullptr;
    FakeHttp http_;
    fs::path dir_;
};

TEST_F(RestoredGroups, EachMachineIsOneGroupAndTakingTheCarsSeatTakesItsWheels) {
    // A machine is what the joints hold together; one fixed to the world is the ground's.
    std::map<int32_t, std::set<const Rigidbody*>> machineOfGroup;
    int dynamicRoots = 0;
    for (Root* root : GameObject::FindObjectsOfType<Root>()) {
        Rigidbody* body = root->Rigidbody.get();
        const OnlinePlayRoot* online = root->OnlinePlayRoot.get();
        if (!body || root == SaveManager::Instance().GroundRoot.get()) continue;
        // Counted before the check for world joints, so the total of 25 asserted below includes
        // the bodies in group 0.
        ++dynamicRoots;
        ASSERT_NE(online, nullptr) << root->GUID.ToString();
        const auto machine = ConnectedBodiesCollector::CollectConnectedBodies(body);
        for (Rigidbody* joined : machine.Bodies) {
            const Root* other = joined->GetComponent<Root>();
            ASSERT_TRUE(other && other->OnlinePlayRoot);
            EXPECT_EQ(other->OnlinePlayRoot->GroupId, online->GroupId) << "joined Roots apart";
        }
        if (machine.FixedToWorld) {
            EXPECT_EQ(online->GroupId, 0) << "a machine on the world's joints";
            continue;
        }
        EXPECT_NE(online->GroupId, 0);
        std::set<const Rigidbody*> members(machine.Bodies.begin(), machine.Bodies.end());
        // Each Root of a machine comes by here with the same set of bodies: for a machine of five
        // Roots the first visit inserts the group and the other four compare against it. A
        // different set under a known id means that two separate machines were given one group.
        auto [it, fresh] = machineOfGroup.emplace(online->GroupId, members);
        if (!fresh) {
            EXPECT_EQ(it->second, members) << "two machines share group " << online->GroupId;
        }
    }
    EXPECT_EQ(dynamicRoots, 25);
    std::set<int32_t> ids;
    // The comparison works both ways: a group without a machine fails it as much as a machine
    // whose group is not registered. Group 0 is added by hand because the loop above never files
    // it.
    for (OnlineRootGroup* g : groups->GetGroups()) ids.insert(g->GroupId);
    std::set<int32_t> expected;
    for (const auto& [id, machine] : machineOfGroup) expected.insert(id);
    expected.insert(0);
    EXPECT_EQ(ids, expected) << "no group left over from before the merge";

    // The car: its seat's Root and its four wheels, all the master's until the guest sits down.
    MultiBlock* seat = nullptr;
    for (Root* root : GameObject::FindObjectsOfType<Root>())
        for (MultiBlock* item : root->GetMultiBlocks())
            if (item->ItemType == ItemType::DriverSeat) seat = item;
    ASSERT_NE(seat, nullptr);
    Rigidbody* carBody = seat->Root->Rigidbody.get();
    // Collected before the guest sits down, so the loop at the end looks at the bodies that made
    // up the car while the master owned it.
    const auto car = ConnectedBodiesCollector::CollectConnectedBodies(carBody);
    int wheels = 0;
    for (Rigidbody* part : car.Bodies)
        for (MultiBlock* item : part->GetComponent<Root>()->GetMultiBlocks())
            wheels += item->ItemType == ItemType::Wheel || item->ItemType == ItemType::WheelBig;
    ASSERT_GE(wheels, 4) << "the car and its wheels";
    const int32_t carGroup = seat->Root->OnlinePlayRoot->GroupId;
    ASSERT_EQ(groups->GetGroup(carGroup)->GetOwnerActor(), 1);
    BuildController::PutLocalPlayerToSeat(seat->GUID.ToString());
    Pump(3);
    // A single event has to carry the whole car, since ownership belongs to the group and not to
    // its separate Roots.
    EXPECT_EQ(Count(m, OnlinePlayManager::TakeOwnershipEvent), 1);
    EXPECT_EQ(groups->GetGroup(carGroup)->GetOwnerActor(), 2);
    for (Rigidbody* part : car.Bodies) {
        const OnlinePlayRoot* online = part->GetComponent<Root>()->OnlinePlayRoot.get();
        EXPECT_EQ(online->GroupId, carGroup);
        EXPECT_TRUE(online->IsMine());
    }
}

// The guest lifts the master's car with the gravity tool: the car's group, wheels and all, becomes
// the guest's, and everybody hears so.
TEST_F(RestoredGroups, LiftingAMachineTakesItsGroup) {
    MultiBlock* seat = nullptr;
    for (Root* root : GameObject::FindObjectsOfType<Root>())
        for (MultiBlock* item : root->GetMultiBlocks())
            if (item->ItemType == ItemType::DriverSeat) seat = item;
    ASSERT_NE(seat, nullptr);
    const int32_t carGroup = seat->Root->OnlinePlayRoot->GroupId;
    ASSERT_EQ(groups->GetGroup(carGroup)->GetOwnerActor(), 1);
    GravityTool* tool = GravityTool::Instance();
    ASSERT_NE(tool, nullptr);
    Transform* view = GameObject::Create("View")->transform();
    // Three units above the seat and looking straight down at it. The up vector is forward because
    // Vector3::up would be parallel to the view direction and leave the roll undefined.
    view->SetPositionAndRotation(seat->transform()->position() + Vector3::up * 3.0f,
                                 Quaternion::LookRotation(Vector3::down, Vector3::forward));
    tool->ViewTransform = view;
    tool->Use();
    ASSERT_TRUE(tool->IsLifting());
    Pump(3);
    EXPECT_EQ(Count(m, OnlinePlayManager::TakeOwnershipEvent), 1);
    EXPECT_EQ(groups->GetGroup(carGroup)->GetOwnerActor(), 2);
    // Whatever the tool holds must be in the car's group; a body picked up from another machine
    // would show a different id here.
    for (const auto& [body, t] : tool->LiftedBodies) {
        ASSERT_TRUE(body);
        EXPECT_EQ(body->GetComponent<Root>()->OnlinePlayRoot->GroupId, carGroup);
    }
}

}  // namespace
