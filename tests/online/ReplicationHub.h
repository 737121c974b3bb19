#pragma once
// The game under test in a hub room with scripted raw peers, and the scene pieces the replication
// handlers reach (registries, groups, a deleting listener standing in for the build controller).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/EventBus.h"
#include "core/MultiblocksManager.h"
#include "core/OnlineHooks.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/MultiBlockHitEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "online/session/OnlineSessionArgs.h"
#include "engine/platform/MainThreadQueue.h"
#include "mods/RootsManager.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/session/GroupsManager.h"
#include "saves/SaveManager.h"
#include "tests/core/model/ModelFixture.h"
#include "tests/online/HubRoomFixture.h"
#include "tests/online/HubSession.h"

class ReplicationHub : public HubRoomFixture<ModelFixture> {
protected:
    ReplicationHub() { served = {&m, &b}; }
    void TearDown() override {
        subs.clear();
        HubRoomFixture::TearDown();
    }

    // The scene and the manager, before any room.
    void StartScene() {
        StartHubSession(hub);
        GameObject::Create("Multiblocks")->AddComponent<MultiblocksManager>();
        GameObject::Create("RootsRegistry")->AddComponent<RootsManager>();
        roots = GameObject::Create("OnlineRoots")->AddComponent<OnlinePlayRootsManager>();
        manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
        groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
        InstallOnlineHooks(manager, groups);
        subs.push_back(EventBus::AddListener("DeleteMultiblock", [this](const EventArgs& e) {
            const auto* args = e.As<MultiBlockHitEventArgs>();
            deleted.push_back(args->MultiBlock->GUID.ToString());
            if (Root* root = args->MultiBlock->Root.get()) root->DeleteMultiblockSimple(*args->MultiBlock);
        }));
    }
    // The game creates room "r" (actor 1, the master); peer m joins as actor 2.
    void StartAsMaster() {
        StartScene();
        manager->Connect("game");
        Pump();
        manager->Client()->CreateRoom("r", Options(), "onlineplaylobby");
        Pump();
        Join(m);
        ASSERT_TRUE(manager->IsMasterClient());
    }
    // Peer m creates room "r" (actor 1, the master), `before` more peers join, then the game.
    void StartAsClient(int before = 0, NetMap properties = {}) {
        StartScene();
        m.client.Connect("hub", "1.0");
        Pump();
        RoomOptions options = Options();
        options.CustomRoomProperties = std::move(properties);
        m.client.CreateRoom("r", options, "onlineplaylobby");
        Pump();
        if (before > 0) Join(b);
        manager->Connect("game");
        Pump();
        manager->Client()->JoinRoom("r");
        Pump();
        ASSERT_TRUE(manager->Client()->InRoom());
        ASSERT_FALSE(manager->IsMasterClient());
    }
    static RoomOptions Options() {
        RoomOptions options;
        options.MasterOnlyEventCodes = OnlinePlayManager::MasterOnlyCodes();
        return options;
    }

    void Wait(float seconds) {
        while (seconds > 0) {
            const float dt = std::min(seconds, 0.1f);
            Pump(1, dt);
            seconds -= dt;
        }
    }
    // Peer `p` raises an event to the game.
    void Send(RawPeer& p, uint8_t code, NetValue content) {
        p.client.RaiseEvent(code, content, {ReceiverGroup::Others, {}}, SendMode::Reliable);
        Pump();
    }
    static std::vector<NetEvent> Got(RawPeer& p, uint8_t code) {
        std::vector<NetEvent> out;
        for (const NetEvent& e : p.listener.events)
            if (e.Code == code) out.push_back(e);
        return out;
    }
    static const NetArray& Items(const NetEvent& e) {
        static const NetArray none;
        const NetArray* a = e.CustomData.Get<NetArray>();
        return a ? *a : none;
    }

    // An online Root (with a body) filed under `id` in `group`, owned by `owner`.
    Root* OnlineRoot(int32_t id, int32_t group, int32_t owner, const char* name = "Machine") {
        Root* root = MakeRoot(true, name);
        RootEventArgs reg;
        reg.Root = root;
        EventBus::DispatchEvent("RegisterRoot", reg);
        OnlinePlayRoot* online = root->gameObject()->AddComponent<OnlinePlayRoot>();
        online->Id = id;
        FileOnline(*online, *root, group, owner, *groups);
        return root;
    }
    // A one-block item filed in the registry, its change older than the comparisons' grace.
    MultiBlock* Item(Root* root, Point at) {
        MultiBlock* item = MakeItem(root, at);
        EXPECT_TRUE(root->Put(*item, false));
        MultiBlockRefEventArgs reg;
        reg.MultiBlock = item;
        EventBus::DispatchEvent("RegisterMultiblock", reg);
        item->ModificationTime = -100;
        if (RootChunkMesh* chunk = root->MeshCombiner->GetChunkOf(*item)) chunk->ModificationTime = -100;
        return item;
    }

    RawPeer m{hub, "m"}, b{hub, "b"};
    OnlinePlayManager* manager = nullptr;
    GroupsManager* groups = nullptr;
    OnlinePlayRootsManager* roots = nullptr;
    std::vector<std::string> deleted;
    std::vector<Subscription> subs;
};
