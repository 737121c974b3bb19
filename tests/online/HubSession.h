#pragma once
#include <string>
#include <vector>

#include "engine/net/NetHub.h"
#include "engine/net/RealtimeClient.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "online/replication/OnlineReplication.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSettings.h"
#include "tests/engine/net/RecordingListener.h"

// A hub client driven by the test itself, beside the game's own manager.
struct RawPeer {
    RealtimeClient client;
    RecordingListener listener;
    RawPeer(NetHub& hub, const std::string& nick) : client(hub.CreateTransport()), listener(&client) {
        client.NickName = nick;
        client.SetListener(&listener);
    }
};

// A fresh engine whose session connects to `hub`, with every state and processor registered.
inline void StartHubSession(NetHub& hub) {
    Debug::SetStderrEnabled(false);
    Engine::Reset();
    OnlinePlayManager::ClearRegistrations();
    OnlineReplication::Register();
    OnlinePlayManager::TransportFactory = [&hub] { return hub.CreateTransport(); };
    OnlineSettings::ServiceAddress = "hub";
}

// Rounds of the hub, the engine and each raw client, in that order.
inline void PumpHub(NetHub& hub, const std::vector<RawPeer*>& raws, int rounds, float dt = 0.02f) {
    for (int i = 0; i < rounds; ++i) {
        hub.Step();
        Engine::Step(dt);
        for (RawPeer* r : raws) r->client.Service();
    }
}
