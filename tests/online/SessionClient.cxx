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
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/replication/OnlineReplication.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineModsTabEventArgs.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/OnlineSettings.h"
#include "online/session/RoomProperties.h"
#include "online/session/WebUploadHelper.h"

namespace {

void Say(const std::string& line) { std::cout << line << std::endl; }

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
    Subscription ready = EventBus::AddListener("PlayerJoinedAndReady", [](const EventArgs& e) {
        if (const auto* r = e.As<PlayerReadyEventArgs>()) Say("ready " + std::to_string(r->Actor));
    });
    Subscription panels = EventBus::AddListener("OnlineModsCanvasActivatePanel", [](const EventArgs& e) {
        if (const auto* t = e.As<OnlineModsTabEventArgs>()) Say("panel " + t->Name);
    });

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
        }
    }
    Engine::Reset();
    return 0;
}
