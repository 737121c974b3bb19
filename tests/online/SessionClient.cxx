// One headless game client of online play, driven by lines on stdin: the real manager, states and
// upload over ENet and HTTP to brickmor-relay. Prints each state it enters and what it was asked.
#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/net/RealtimeClient.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/web/CurlHttp.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "online/replication/OnlinePlayMotionSync.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/session/GroupsManager.h"
#include "online/replication/OnlineReplication.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/OnlineSettings.h"
#include "online/session/RoomProperties.h"
#include "online/session/WebUploadHelper.h"

namespace {

void Say(const std::string& line) { std::cout << line << std::endl; }

// A 1 m box Root with online id `id` in group 1, owned by `owner`, streaming its motion.
Root* MakeStreamedRoot(int32_t id, int32_t owner) {
    GroupsManager* groups = GroupsManager::Instance();
    if (!groups) groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: session_client ADDRESS UPLOAD_URL\n";
        return 2;
    }
    Debug::SetStderrEnabled(false);
    OnlineSettings::ServiceAddress = argv[1];
    OnlineSettings::UploadAddress = argv[2];
    CurlHttp http;
    WebUploadHelper::Http = &http;
    OnlineReplication::Register();
    GameObject::Create("Roots")->AddComponent<OnlinePlayRootsManager>();
    OnlinePlayManager* manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
    Subscription errors = EventBus::AddListener("NewErrorMessage", [](const EventArgs& e) {
        if (const auto* s = e.As<StringEventArgs>()) Say("error " + s->Text);
    });

    Root* streamed = nullptr;
    OnlinePlayState shown = manager->CurrentState;
    std::string pending;
    for (bool running = true; running;) {
        Engine::Step(0.02f);
        if (manager->CurrentState != shown) {
            shown = manager->CurrentState;
            Say("state " + std::string(OnlinePlayStateName(shown)));
        }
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
                record.MapName = "SpaceWorld";
                EventBus::DispatchEvent("OnlinePlayCreateAndJoinRoom", record);
            } else if (cmd == "join") {  // name password|-
                RoomSelectedArgs room;
                room.RoomName = a;
                if (b != "-") room.Secret = RoomProperties::Secret(b);
                EventBus::DispatchEvent("OnlinePlayJoinRoom", room);
            } else if (cmd == "start") {
                EventBus::DispatchEvent("OnlinePlayGameStartClicked");
            } else if (cmd == "props") {
                const NetMap& p = manager->Client()->RoomProperties();
                Say("props saveurl " + RoomProperties::Text(p, "saveurl") + " hash " + (p.contains("hash") ? "yes" : "no") +
                    " open " + (manager->Client()->IsOpen() ? "yes" : "no"));
            } else if (cmd == "fetch") {  // the room's save, as every player downloads it; compared with file a
                const std::string url = RoomProperties::Text(manager->Client()->RoomProperties(), "saveurl");
                std::ifstream in(a, std::ios::binary);
                const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                http.Get(url, [stored](const HttpResponse& r) {
                    Say("fetched " + std::to_string(r.status) + (r.body == stored ? " same" : " different"));
                });
            } else if (cmd == "root") {  // online id, owner actor
                streamed = MakeStreamedRoot(std::stoi(a), std::stoi(b));
                Say("root made");
            } else if (cmd == "push" && streamed) {  // velocity along x
                streamed->Rigidbody->SetVelocity({std::stof(a), 0, 0});
            } else if (cmd == "where" && streamed) {
                Say("at " + std::to_string(streamed->Rigidbody->worldCenterOfMass().x));
            } else if (cmd == "actor") {
                Say("actor " + std::to_string(manager->LocalActorNumber()));
            } else if (cmd == "quit") {
                running = false;
            }
        }
    }
    Engine::Reset();
    return 0;
}
