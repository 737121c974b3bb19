#pragma once
#include <gtest/gtest.h>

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
#include "tests/online/HubRoomFixture.h"
#include "tests/online/HubSession.h"

// The game under test in room "r" with two scripted peers b and c; real Bullet at a fixed 0.02 s
// step.
class OnlineRoom : public HubRoomFixture<> {
protected:
    OnlineRoom() { served = {&b, &c}; }
    // The game under test creates the room (actor 1, master); otherwise b does.
    virtual bool GameHosts() const { return true; }
    void SetUp() override {
        StartHubSession(hub);
        Time::SetFixedDeltaTime(0.02f);
        GameObject::Create("Roots")->AddComponent<OnlinePlayRootsManager>();
        manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
        groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
        InstallOnlineHooks(manager, groups);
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
        manager->ChangeState(OnlinePlayState::NotConnected, EventArgs::None());  // no session state acts
        for (RawPeer* g : {&b, &c})
            if (!g->client.InRoom()) Join(*g);
        ASSERT_EQ(manager->IsMasterClient(), GameHosts());
    }
    void PumpFor(float seconds) { Pump(static_cast<int>(seconds / 0.02f + 0.5f)); }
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
        FileOnline(*online, *root, group, owner, *groups);
        if (owner != manager->LocalActorNumber()) body->SetIsKinematic(true);
        go->AddComponent<OnlinePlayMotionSync>()->OpRoot = online;
        return root;
    }

    RawPeer b{hub, "b"}, c{hub, "c"};
    OnlinePlayManager* manager = nullptr;
    GroupsManager* groups = nullptr;
};
