#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/EventBus.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/net/NetHub.h"
#include "engine/platform/Debug.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/Engine.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/OnlineSettings.h"
#include "saves/SaveManager.h"
#include "tests/online/FileOnline.h"
#include "tests/online/HubSession.h"

// The game under test on an in-process hub beside scripted raw peers: the pump that moves the
// hub, the engine and the peers together, and the clean-up every such test needs. `Base` is the
// fixture it builds on; a derived fixture names its peers in `served`.
template <class Base = ::testing::Test>
class HubRoomFixture : public Base {
protected:
    void TearDown() override {
        OnlineHooks::LocalActorNumber = nullptr;
        OnlineHooks::GetGroup = nullptr;
        SaveManager::Instance().GroundRoot = nullptr;
        Engine::Reset();
        MainThreadQueue::Clear();
        OnlinePlayManager::TransportFactory = nullptr;
        OnlineSettings::ServiceAddress = "127.0.0.1:5055";
        Debug::SetStderrEnabled(true);
        Base::TearDown();
    }

    // What the composition root installs for the model; the hooks read the fixture's pointers when
    // called.
    static void InstallOnlineHooks(OnlinePlayManager* const& manager, GroupsManager* const& groups) {
        OnlineHooks::LocalActorNumber = [&manager]() -> std::optional<int32_t> { return manager->LocalActorNumber(); };
        OnlineHooks::GetGroup = [&groups](int32_t id) -> std::optional<OnlineHooks::Group> {
            const OnlineRootGroup* g = groups->GetGroup(id);
            if (!g) return std::nullopt;
            return OnlineHooks::Group{g->GetOwnerActor(), g->NotSynced};
        };
    }

    // Peer `p` connects and joins room "r".
    void Join(RawPeer& p) {
        p.client.Connect("hub", "1.0");
        Pump();
        p.client.JoinRoom("r");
        Pump();
        ASSERT_TRUE(p.client.InRoom());
    }
    void Pump(int rounds = 6, float dt = 0.02f) { PumpHub(hub, served, rounds, dt); }
    static int Count(const RawPeer& p, uint8_t code) {
        return static_cast<int>(std::count_if(p.listener.events.begin(), p.listener.events.end(),
                                              [code](const NetEvent& e) { return e.Code == code; }));
    }

    NetHub hub;
    std::vector<RawPeer*> served;  // the raw peers each pump services, in order
};
