// One headless game client of online play, driven by lines on stdin: the real manager, states,
// build scene and save loading, over ENet and HTTP to brickmor-relay with the app's own web client.
// Prints each state it enters, the session events it receives and what it was asked.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/BuildScene.h"
#include "app/WebClients.h"
#include "core/EventBus.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "core/events/StringEventArgs.h"
#include "engine/net/RealtimeClient.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/web/IHttp.h"
#include "engine/physics/BoxCollider.h"
#include "online/replication/OnlinePlayMotionSync.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/replication/OnlineReplication.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineModsTabEventArgs.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/OnlineSettings.h"
#include "online/session/RoomProperties.h"
#include "saves/SaveManager.h"

namespace {

void Say(const std::string& line) { std::cout << line << std::endl; }

// Prints the session events the test follows, then hands them on.
class Announcing final : public OnlineEventProcessor {
public:
    explicit Announcing(std::unique_ptr<OnlineEventProcessor> inner) : inner_(std::move(inner)) {}
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        std::string line = "event " + std::to_string(code) + " from " + std::to_string(sender);
        if (code == OnlinePlayManager::MasterCheckSyncEvent)
            if (const NetArray* a = content.Get<NetArray>(); a && !a->empty())
                if (const NetArray* summaries = (*a)[0].Get<NetArray>())
                    line += " summaries " + std::to_string(summaries->size());
        Say(line);
        inner_->OnEvent(code, sender, content);
    }

private:
    std::unique_ptr<OnlineEventProcessor> inner_;
};

std::string Flag(const NetMap& props, const char* key) {
    const auto it = props.find(key);
    if (it == props.end()) return "-";
    const bool* b = it->second.Get<bool>();
    return b ? (*b ? "yes" : "no") : "?";
}

// The online ids of the Roots in the scene, ascending.
std::string RootIds() {
    std::vector<int32_t> ids;
    for (OnlinePlayRoot* r : GameObject::FindObjectsOfType<OnlinePlayRoot>()) ids.push_back(r->Id);
    std::sort(ids.begin(), ids.end());
    std::string out = "roots";
    for (int32_t id : ids) out += " " + std::to_string(id);
    return out;
}

// A 1 m box Root with online id `id` in group 1, owned by `owner`, streaming its motion (for
// peers in a room whose map is not loaded: no build scene, so the registries are made here).
Root* MakeStreamedRoot(int32_t id, int32_t owner) {
    if (!OnlinePlayRootsManager::Instance()) GameObject::Create("Roots")->AddComponent<OnlinePlayRootsManager>();
    GroupsManager* groups = GroupsManager::Instance();
    if (!groups) groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
    if (!OnlineHooks::GetGroup) {  // as the build scene's composition installs them
        OnlineHooks::LocalActorNumber = []() -> std::optional<int32_t> {
            const OnlinePlayManager* m = OnlinePlayManager::Instance();
            return m ? std::optional<int32_t>(m->LocalActorNumber()) : std::nullopt;
        };
        OnlineHooks::GetGroup = [](int32_t id) -> std::optional<OnlineHooks::Group> {
            GroupsManager* g = GroupsManager::Instance();
            const OnlineRootGroup* group = g ? g->GetGroup(id) : nullptr;
            if (!group) return std::nullopt;
            return OnlineHooks::Group{group->GetOwnerActor(), group->NotSynced};
        };
    }
    GameObject* go = GameObject::Create("Root");
    go->AddComponent<BoxCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* root = go->AddComponent<Root>();
    root->Rigidbody = body;
    auto* online = go->AddComponent<OnlinePlayRoot>();
    online->Id = id;
    online->GroupId = 1;
    online->Root = root;
    root->OnlinePlayRoot = online;
    OnlinePlayRootArgs reg;
    reg.Root = online;
    EventBus::DispatchEvent("RegisterOnlinePlayRoot", reg);
    groups->SetGroup(id, 1);
    groups->SetOwner(1, owner);
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (manager && owner != manager->LocalActorNumber()) body->SetIsKinematic(true);
    go->AddComponent<OnlinePlayMotionSync>()->OpRoot = online;
    return root;
}

// A new machine of this player's own, as a build tool starts one.
int32_t BuildRoot(const OnlinePlayManager& manager) {
    GameObject* object = GameObject::Create("object");
    Root* root = object->AddComponent<Root>();
    root->Rigidbody = object->AddComponent<Rigidbody>();
    RootEventArgs registered;
    registered.Root = root;
    EventBus::DispatchEvent("RegisterRoot", registered);
    NewRootCreatedEventArgs created;
    created.RootObject = object;
    created.GroupId = GroupsManager::GroupID++;
    created.OwnerActor = manager.LocalActorNumber();
    EventBus::DispatchEvent("OnNewRootCreated", created);
    const OnlinePlayRoot* online = object->GetComponent<OnlinePlayRoot>();
    return online ? online->Id : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: session_client ADDRESS UPLOAD_URL DATA_DIR\n";
        return 2;
    }
    Debug::SetStderrEnabled(false);
    Application::SetPersistentDataPath(argv[3]);
    OnlineSettings::ServiceAddress = argv[1];
    OnlineSettings::UploadAddress = argv[2];
    IHttp& http = WebClients::Install();
    // The build scene stands for the core scene and builds the world it stands on.
    BuildScene::Register();
    SceneManager::RegisterScene("LevelCore", [] { BuildScene::Build(); });
    SceneManager::RegisterScene("BigWorld", [] {});
    OnlineReplication::Register();
    OnlinePlayManager* manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
    Engine::Step(0.02f);
    for (uint8_t code : {OnlinePlayManager::StartGameEvent, OnlinePlayManager::MasterCheckSyncEvent,
                         OnlinePlayManager::ClientSendCheckResultEvent, OnlinePlayManager::ClientAsksForConnectionsInfoEvent,
                         OnlinePlayManager::ClientAsksForCharactersHashesEvent,
                         OnlinePlayManager::ClientAsksForGroupsInfoEvent, OnlinePlayManager::TakeOwnershipEvent})
        manager->Processors[code] = std::make_unique<Announcing>(std::move(manager->Processors[code]));
    Subscription errors = EventBus::AddListener("NewErrorMessage", [](const EventArgs& e) {
        if (const auto* s = e.As<StringEventArgs>()) Say("error " + s->Text);
    });
    Subscription gone = EventBus::AddListener("OnlinePlayDisconnected", [](const EventArgs&) { Say("disconnected"); });
    Subscription loaded = EventBus::AddListener("SaveLoaded", [](const EventArgs&) { Say(RootIds()); });
    Subscription ready = EventBus::AddListener("PlayerJoinedAndReady", [](const EventArgs& e) {
        if (const auto* r = e.As<PlayerReadyEventArgs>()) Say("ready " + std::to_string(r->Actor));
    });
    Subscription panels = EventBus::AddListener("OnlineModsCanvasActivatePanel", [](const EventArgs& e) {
        if (const auto* t = e.As<OnlineModsTabEventArgs>()) Say("panel " + t->Name);
    });

    Root* streamed = nullptr;
    OnlinePlayState shown = manager->CurrentState;
    // Looked at after each step and each command: a command can change the state at once, and the next
    // step can change it again (an upload that finishes within one frame).
    const auto showState = [&] {
        if (manager->CurrentState == shown) return;
        shown = manager->CurrentState;
        Say("state " + std::string(OnlinePlayStateName(shown)));
    };
    std::string pending;
    for (bool running = true; running;) {
        Engine::Step(0.02f);
        showState();
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        if (poll(&fd, 1, 5) <= 0) continue;
        char buffer[1024];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, std::size_t(n));
        for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
            std::istringstream line(pending.substr(0, nl));
            pending.erase(0, nl + 1);
            std::string cmd, a, b, c;
            line >> cmd >> a >> b >> c;
            if (cmd == "connect") {
                manager->Connect(a);
            } else if (cmd == "create") {  // name password|- save
                CreateRoomEventArgs record;
                record.Name = a;
                record.MaxPlayers = 4;
                record.UsePassword = b != "-";
                record.Password = b == "-" ? "" : b;
                record.SavePath = c;
                record.MapName = "BigWorld";
                EventBus::DispatchEvent("OnlinePlayCreateAndJoinRoom", record);
            } else if (cmd == "join") {  // name password|-
                RoomSelectedArgs room;
                room.RoomName = a;
                if (b != "-") room.Secret = RoomProperties::Secret(b);
                EventBus::DispatchEvent("OnlinePlayJoinRoom", room);
            } else if (cmd == "start") {
                EventBus::DispatchEvent("OnlinePlayGameStartClicked");
            } else if (cmd == "hold") {  // this player's save never arrives, so it never reports
                SaveManager::Instance().Http = nullptr;
            } else if (cmd == "props") {
                const NetMap& p = manager->Client()->RoomProperties();
                const std::string ground = RoomProperties::Text(p, "ground");
                Say("props saveurl " + RoomProperties::Text(p, "saveurl") + " hash " + (p.contains("hash") ? "yes" : "no") +
                    " open " + (manager->Client()->IsOpen() ? "yes" : "no") + " started " + Flag(p, "started") +
                    " ground " + (ground.empty() ? "-" : ground));
            } else if (cmd == "ground") {
                const Root* g = SaveManager::Instance().GroundRoot.get();
                Say("ground " + (g ? g->GUID.ToString() : std::string("-")));
            } else if (cmd == "fetch") {  // the room's save, as every player downloads it; compared with file a
                const std::string url = RoomProperties::Text(manager->Client()->RoomProperties(), "saveurl");
                std::ifstream in(a, std::ios::binary);
                const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                http.Get(url, [stored](const HttpResponse& r) {
                    Say("fetched " + std::to_string(r.status) + (r.body == stored ? " same" : " different"));
                });
            } else if (cmd == "roots") {
                Say(RootIds());
            } else if (cmd == "build") {
                Say("built " + std::to_string(BuildRoot(*manager)));
            } else if (cmd == "take") {  // group
                manager->TakeOwnership(std::stoi(a));
            } else if (cmd == "owner") {  // group
                GroupsManager* groups = GroupsManager::Instance();
                const OnlineRootGroup* g = groups ? groups->GetGroup(std::stoi(a)) : nullptr;
                Say("owner " + a + " " + (g ? std::to_string(g->GetOwnerActor()) : std::string("none")));
            } else if (cmd == "actor") {
                Say("actor " + std::to_string(manager->LocalActorNumber()));
            } else if (cmd == "root") {  // online id, owner actor
                streamed = MakeStreamedRoot(std::stoi(a), std::stoi(b));
                Say("root made");
            } else if (cmd == "push" && streamed) {  // velocity along x
                streamed->Rigidbody->SetVelocity({std::stof(a), 0, 0});
            } else if (cmd == "where" && streamed) {
                Say("at " + std::to_string(streamed->Rigidbody->worldCenterOfMass().x));
            } else if (cmd == "leave") {
                manager->Client()->Disconnect();
            } else if (cmd == "running") {  // the room as a game in progress shows it: map id name
                manager->Client()->SetRoomProperties({{"started", NetValue(true)},
                                                      {"mapname", NetValue(a)},
                                                      {"custommapid", NetValue(b)},
                                                      {"custommapname", NetValue(c)}});
            } else if (cmd == "maploaded") {  // a late joiner's world is there
                EventBus::DispatchEvent("MapLoaded");
            } else if (cmd == "quit") {
                running = false;
            }
            showState();
        }
    }
    WebClients::Shutdown();
    Engine::Reset();
    return 0;
}
