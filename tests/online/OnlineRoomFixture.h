#pragma once
#include <gtest/gtest.h>

#include <algorithm>

#include "core/EventBus.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/net/NetHub.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "online/replication/OnlinePlayMotionSync.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "saves/SaveManager.h"
#include "tests/online/HubSession.h"

// The game under test in room "r" with two scripted peers b and c; real Bullet at a fixed 0.02 s
// step.
class OnlineRoom : public ::testing::Test {
protected:
    // The game under test creates the room (actor 1, master); otherwise b does.
    virtual bool GameHosts() const { return true; }
    void SetUp() override {
        StartHubSession(hub);
        Time::SetFixedDeltaTime(0.02f);
        GameObject::Create("Roots")->AddComponent<OnlinePlayRootsManager>();
        manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
        groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
        // What the composition root installs for the model.
        OnlineHooks::LocalActorNumber = [this]() -> std::optional<int32_t> { return manager->LocalActorNumber(); };
        OnlineHooks::GetGroup = [this](int32_t id) -> std::optional<OnlineHooks::Group> {
            const OnlineRootGroup* g = groups->GetGroup(id);
            if (!g) return std::nullopt;
            return OnlineHooks::Group{g->GetOwnerActor(), g->NotSynced};
        };
        if (!GameHosts()) {
            // b hosts: the game joins as actor 2, c is 3.
            b.client.Connect("hub", "1.0");
            Pump();
            b.client.CreateRoom("r", RoomOptions{}, "onlineplaylobby");
            Pump();
        }
        manager->Connect("host");
        Pump();
        if (GameHosts()) manager->Client()->CreateRoom("r", RoomOptions{}, "onlineplaylobby");
        else manager->Client()->JoinRoom("r");
        Pump();
        for (RawPeer* g : {&b, &c}) {
            if (g->client.InRoom()) continue;
            g->client.Connect("hub", "1.0");
            Pump();
            g->client.JoinRoom("r");
            Pump();
            ASSERT_TRUE(g->client.InRoom());
        }
        ASSERT_EQ(manager->IsMasterClient(), GameHosts());
    }
    void TearDown() override {
        OnlineHooks::LocalActorNumber = nullptr;
        OnlineHooks::GetGroup = nullptr;
        SaveManager::Instance().GroundRoot = nullptr;
        Engine::Reset();
        MainThreadQueue::Clear();
        OnlinePlayManager::TransportFactory = nullptr;
        OnlineSettings::ServiceAddress = "127.0.0.1:5055";
        Debug::SetStderrEnabled(true);
    }
    void Pump(int rounds = 6, float dt = 0.02f) {
        for (int i = 0; i < rounds; ++i) {
            hub.Step();
            Engine::Step(dt);
            b.client.Service();
            c.client.Service();
        }
    }
    void PumpFor(float seconds) { Pump(static_cast<int>(seconds / 0.02f + 0.5f)); }
    int Count(RawPeer& p, uint8_t code) const {
        return static_cast<int>(std::count_if(p.listener.events.begin(), p.listener.events.end(),
                                              [code](const NetEvent& e) { return e.Code == code; }));
    }
    void Send(RawPeer& from, uint8_t code, const NetValue& content, SendMode mode = SendMode::Reliable,
              ReceiverGroup to = ReceiverGroup::Others) {
        from.client.RaiseEvent(code, content, {to, {}}, mode);
    }

    // A 1 m box Root with an online record in `group`, owned by `owner`, with its motion stream.
    Root* OnlineRoot(int32_t id, int32_t group, int32_t owner, const Vector3& at, bool gravity = false) {
        GameObject* go = GameObject::Create("Root " + std::to_string(id));
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(gravity);
        auto* root = go->AddComponent<Root>();
        root->Rigidbody = body;
        auto* online = go->AddComponent<OnlinePlayRoot>();
        online->Id = id;
        online->GroupId = group;
        online->Root = root;
        root->OnlinePlayRoot = online;
        OnlinePlayRootArgs reg;
        reg.Root = online;
        EventBus::DispatchEvent("RegisterOnlinePlayRoot", reg);
        groups->SetGroup(id, group);
        groups->SetOwner(group, owner);
        if (owner != manager->LocalActorNumber()) body->SetIsKinematic(true);
        go->AddComponent<OnlinePlayMotionSync>()->OpRoot = online;
        return root;
    }

    NetHub hub;
    RawPeer b{hub, "b"}, c{hub, "c"};
    OnlinePlayManager* manager = nullptr;
    GroupsManager* groups = nullptr;
};
