#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/BuildScene.h"
#include "app/BuildSceneDemo.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/util/Guid.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/replication/OnlineReplication.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "saves/SaveManager.h"
#include "tests/online/HubRoomFixture.h"
#include "tests/online/HubSession.h"

// The real build scene with its demo machine and the ground online (id 0, group 0); the game is
// actor 2 in a hub room whose master is the raw peer m (actor 1), beside the raw guest g (actor 3).
// Events reach the game through the hub, or by hand through Receive as the client's service step
// hands them over.
class ReplicationScene : public HubRoomFixture<> {
protected:
    static constexpr int kMaster = 1;
    static constexpr int kGame = 2;
    static constexpr int kGuest = 3;

    ReplicationScene() { served = {&m, &g}; }

    void SetUp() override {
        StartHubSession(hub);
        BuildScene::Register();
        ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
        auto* demo = GameObject::FindObjectOfType<BuildSceneDemo>();
        ASSERT_NE(demo, nullptr);
        for (int frame = 0; frame < 600 && !demo->Done; ++frame) Engine::Step(0.02f);
        ASSERT_TRUE(demo->Done);
        ground = SaveManager::Instance().GroundRoot.get();
        ASSERT_NE(ground, nullptr);
        GameObject::Create("OnlineRoots")->AddComponent<OnlinePlayRootsManager>();
        manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
        m.client.Connect("hub", "1.0");
        Pump();
        m.client.CreateRoom("r", RoomOptions{}, "onlineplaylobby");
        Pump();
        manager->Connect("game");
        Pump();
        manager->Client()->JoinRoom("r");
        Pump();
        manager->ChangeState(OnlinePlayState::NotConnected, EventArgs::None());  // no session state acts
        g.client.Connect("hub", "1.0");
        Pump();
        g.client.JoinRoom("r");
        Pump();
        ASSERT_EQ(manager->LocalActorNumber(), kGame);
        ASSERT_EQ(manager->MasterClientActor(), kMaster);
        ASSERT_EQ(g.client.LocalActor(), kGuest);
        groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
        OnlineHooks::LocalActorNumber = [this]() -> std::optional<int32_t> { return manager->LocalActorNumber(); };
        Online(*ground, 0, 0);
        logToken = Application::AddLogCallback(
            [this](const std::string& m, const std::string&, LogType) { logged.push_back(m); });
    }
    void TearDown() override {
        logToken = {};
        HubRoomFixture::TearDown();
    }
    // From a raw peer to the game alone.
    void SendToGame(RawPeer& from, uint8_t code, const NetValue& content) {
        RaiseEventOptions to;
        to.TargetActors = {kGame};
        from.client.RaiseEvent(code, content, to, SendMode::Reliable);
        Pump(2);
    }

    // The Root online under `id` in `group`, owned by the master.
    OnlinePlayRoot* Online(Root& root, int32_t id, int32_t group) {
        OnlinePlayRoot* online = root.gameObject()->AddComponent<OnlinePlayRoot>();
        online->Id = id;
        online->GroupId = group;
        FileOnline(*online, root, group, kMaster, *groups);
        return online;
    }

    static std::string NewGuid() { return Guid::NewGuid().ToString(); }
    static MultiBlock* Item(const std::string& guid) { return MultiblocksManager::Instance()->GetMultiBlock(guid); }

    // Code 25 from a guest: one item of `type` on `root` at `cell`, its points named (and so
    // registered) as a peer's are.
    MultiBlock* Build(ItemType type, Point cell, Root* root = nullptr, std::string guid = NewGuid()) {
        root = root ? root : ground;
        manager->Receive(OnlinePlayManager::MultiblockCreatedEvent, kGuest,
                         NetValue(NetArray{root->GUID.ToString(), guid, static_cast<int32_t>(type),
                                           Root::LocalPositionFromPoint(cell), Quaternion::identity, false,
                                           NetStringArray{NewGuid(), NewGuid(), NewGuid(), NewGuid()}, "", "", ""}));
        return Item(guid);
    }

    bool Logged(const std::string& part) const {
        return std::any_of(logged.begin(), logged.end(), [&](const std::string& m) { return m.find(part) != m.npos; });
    }

    RawPeer m{hub, "m"}, g{hub, "g"};
    Root* ground = nullptr;
    OnlinePlayManager* manager = nullptr;
    GroupsManager* groups = nullptr;
    std::vector<std::string> logged;
    CallbackToken logToken;
};
