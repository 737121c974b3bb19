// One headless game client of online play, driven by lines on stdin: the real manager, states,
// build scene and save loading, over ENet and HTTP to brickmor-relay with the app's own web client.
// Prints each state it enters, the session events it receives and what it was asked. As a player in a
// room it places and removes items through the build controller, aiming its tools' view as a player would.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/BuildScene.h"
#include "app/BuildSceneDemo.h"
#include "app/WebClients.h"
#include "blocks/switches/Switcher.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/build/BuildController.h"
#include "core/connections/Connection.h"
#include "core/util/Guid.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "mods/RootsManager.h"
#include "online/replication/OnlinePlayRootsManager.h"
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
#include "online/session/states/InRoomStates.h"
#include "mods/RootSummary.h"
#include "engine/net/CustomTypes.h"
#include "saves/SaveManager.h"
#include "tests/online/FileOnline.h"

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
    FileOnline(*online, *root, 1, owner, *groups);
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (manager && owner != manager->LocalActorNumber()) body->SetIsKinematic(true);
    go->AddComponent<OnlinePlayMotionSync>()->OpRoot = online;
    return root;
}

// What this player's check would send as master: each Root's summary (id, GUID, hash) by id, then
// the connections, players and groups hashes.
std::string CheckLine() {
    const NetValue content = OnlinePlayInGameState::CheckContent();
    const NetArray* parts = content.Get<NetArray>();
    if (!parts || parts->size() != 4) return "check -";
    std::vector<RootSummary> summaries;
    if (const NetArray* list = (*parts)[0].Get<NetArray>())
        for (const NetValue& v : *list)
            if (std::optional<RootSummary> s = CustomTypes::Read<RootSummary>(v)) summaries.push_back(*s);
    std::sort(summaries.begin(), summaries.end(), [](const RootSummary& a, const RootSummary& b) { return a.Id < b.Id; });
    std::string out = "check";
    for (const RootSummary& s : summaries) out += " " + std::to_string(s.Id) + ":" + s.Guid + ":" + std::to_string(s.Hash);
    const auto number = [&](size_t i) {
        const int32_t* n = (*parts)[i].Get<int32_t>();
        return n ? std::to_string(*n) : std::string("?");
    };
    return out + " hashes " + number(1) + " " + number(2) + " " + number(3);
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

// A tool use of the build controller: take the kind, aim the view at the cell from above, tap.
struct ToolUse {
    enum Kind { Place, Delete, Toggle, Wire } What = Place;
    std::string From, To;  // Wire: the items whose main points are joined
    ItemType Type = ItemType::WoodBlock;
    Point Cell;
    int Frame = 0;
};

std::set<std::string> GroundItems() {
    std::set<std::string> out;
    if (const Root* ground = SaveManager::Instance().GroundRoot.get())
        for (const MultiBlock* item : ground->GetMultiBlocks()) out.insert(item->GUID.ToString());
    return out;
}

// Every player's ground takes the room's one GUID, so items placed on it name the same Root.
void RefileGround(const std::string& guidText) {
    Root* ground = SaveManager::Instance().GroundRoot.get();
    const std::optional<Guid> guid = Guid::Parse(guidText);
    RootsManager* roots = RootsManager::Instance();
    if (!ground || !guid || !roots) return;
    roots->RemoveRoot(*ground);
    ground->GUID = *guid;
    RootEventArgs args;
    args.Root = ground;
    EventBus::DispatchEvent("RegisterRoot", args);
    // Online as Root 0, so its devices' changes go to the room.
    if (!OnlinePlayRootsManager::Instance()) GameObject::Create("Roots")->AddComponent<OnlinePlayRootsManager>();
    OnlinePlayRoot* online = ground->gameObject()->AddComponent<OnlinePlayRoot>();
    online->Id = 0;
    online->GroupId = 0;
    online->Root = ground;
    ground->OnlinePlayRoot = online;
    OnlinePlayRootArgs registered;
    registered.Root = online;
    EventBus::DispatchEvent("RegisterOnlinePlayRoot", registered);
    GroupsManager* groups = GroupsManager::Instance();
    if (!groups) groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
    groups->SetGroup(0, 0);
}

Connection* MainPoint(const std::string& guid) {
    const MultiblocksManager* items = MultiblocksManager::Instance();
    const MultiBlock* item = items ? items->GetMultiBlock(guid) : nullptr;
    return item ? item->Connection.get() : nullptr;
}

bool Linked(const std::string& from, const std::string& to) {
    const Connection* a = MainPoint(from);
    const Connection* b = MainPoint(to);
    return a && b && a->OutgoingContains(*b);
}

// The connect tool: a tap on the first point, then on the second, each looked at from just above.
bool WireStep(ToolUse& use, BuildController& controller, Transform& eye) {
    if (use.Frame == 0) controller.Change(ItemType::ConnectionTool, true);
    const Connection* target = MainPoint(use.Frame < 18 ? use.From : use.To);
    if (use.Frame >= 10 && target) {
        const Vector3 at = target->transform()->position();
        const Vector3 direction = Vector3(0, -1, 0.2f).normalized();
        eye.SetPositionAndRotation(at - direction * 1.0f, Quaternion::LookRotation(direction));
    }
    if (use.Frame == 13 || use.Frame == 22) controller.Place();
    if (use.Frame == 30) {
        Say(std::string("wired ") + (Linked(use.From, use.To) ? "yes" : "no"));
        return true;
    }
    ++use.Frame;
    return false;
}

// One frame of the front tool use; true when it is finished.
bool Step(ToolUse& use, BuildSceneDemo& demo, std::set<std::string>& before) {
    BuildController* controller = demo.BuildController.get();
    Transform* eye = demo.Eye.get();
    Root* ground = SaveManager::Instance().GroundRoot.get();
    if (!controller || !eye || !ground) return true;
    if (use.What == ToolUse::Wire) return WireStep(use, *controller, *eye);
    if (use.Frame == 0) {
        before = GroundItems();
        if (use.What == ToolUse::Place) controller->Change(use.Type, true);
    }
    if (use.Frame >= 10) {
        const Vector3 centre = ground->transform()->TransformPoint(Root::LocalPositionFromPoint(use.Cell));
        RaycastHit hit;
        const float top = Physics::Raycast(centre + Vector3::up * 50.0f, Vector3::down, hit, 100.0f) ? hit.point.y : 0.0f;
        const Vector3 direction = Vector3(0, -1, 0.2f).normalized();
        eye->SetPositionAndRotation(Vector3{centre.x, top, centre.z} - direction * 2.0f, Quaternion::LookRotation(direction));
    }
    if (use.Frame == 13) {
        if (use.What == ToolUse::Place) controller->Place();
        else if (use.What == ToolUse::Delete) controller->Delete();
        else controller->ToggleSwitchClicked();
    }
    if (use.Frame == 20) {
        if (use.What == ToolUse::Toggle) {
            Say("toggled");
        } else if (use.What == ToolUse::Place) {
            int made = 0;
            for (const std::string& guid : GroundItems())
                if (!before.contains(guid)) Say("placed " + guid), ++made;
            if (made == 0) Say("placed nothing");
        } else {
            Say("removed " + std::to_string(GroundItems().size()));
        }
        return true;
    }
    ++use.Frame;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: session_client ADDRESS UPLOAD_URL DATA_DIR\n";
        return 2;
    }
    // The game's log, to read a failure by: beside the data folder when asked for.
    const bool logged = std::getenv("SESSION_CLIENT_LOG") != nullptr;
    if (logged) std::freopen((std::string(argv[3]) + ".log").c_str(), "w", stderr);
    Debug::SetStderrEnabled(logged);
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
    std::deque<ToolUse> uses;
    std::set<std::string> before;
    BuildSceneDemo* demo = nullptr;
    bool wasInRoom = false, byHand = false;
    int stepsPerPoll = 1;  // game time runs faster than the clock when the test waits for a timer
    for (bool running = true; running;) {
        for (int i = 0; i < stepsPerPoll; ++i) Engine::Step(0.02f);
        if (demo && !uses.empty() && Step(uses.front(), *demo, before)) uses.pop_front();
        const bool inRoom = manager->Client() && manager->Client()->InRoom();
        if (inRoom && !wasInRoom && byHand) {
            // A room entered by hand: no session state takes it over.
            manager->ChangeState(OnlinePlayState::NotConnected, EventArgs::None());
            Say("in room " + std::to_string(manager->LocalActorNumber()));
        }
        wasInRoom = inRoom;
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
            } else if (cmd == "check") {
                Say(CheckLine());
            } else if (cmd == "speed") {  // frames a poll
                stepsPerPoll = std::clamp(std::stoi(a), 1, 50);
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
            } else if (cmd == "scene") {  // ground GUID
                BuildScene::Register();
                SceneManager::LoadScene(BuildScene::kName);
                demo = GameObject::FindObjectOfType<BuildSceneDemo>();
                for (int frame = 0; frame < 1200 && demo && !demo->Done; ++frame) Engine::Step(0.02f);
                if (demo) demo->SetEnabled(false);  // the view stays where the tool uses aim it
                RefileGround(a);
                Say(std::string("scene ") + (demo && demo->Done ? "ready" : "failed"));
            } else if (cmd == "room") {  // create|join name
                byHand = true;
                if (a == "create") manager->Client()->CreateRoom(b, RoomOptions{}, "onlineplaylobby");
                else manager->Client()->JoinRoom(b);
            } else if (cmd == "place" || cmd == "remove" || cmd == "toggle") {  // kind x z
                ToolUse use;
                use.What = cmd == "place" ? ToolUse::Place : cmd == "remove" ? ToolUse::Delete : ToolUse::Toggle;
                use.Type = ParseItemTypeName(a).value_or(ItemType::WoodBlock);
                use.Cell = Point{std::stoi(b), 0, std::stoi(c)};
                uses.push_back(use);
            } else if (cmd == "wire") {  // from-item to-item
                ToolUse use;
                use.What = ToolUse::Wire;
                use.From = a;
                use.To = b;
                uses.push_back(use);
            } else if (cmd == "linked") {  // from-item to-item
                Say("linked " + a + (Linked(a, b) ? " yes" : " no"));
            } else if (cmd == "looks") {  // item GUID: its colours and decorations
                const MultiblocksManager* items = MultiblocksManager::Instance();
                const MultiBlock* item = items ? items->GetMultiBlock(a) : nullptr;
                std::string text = "looks " + a;
                if (item) {
                    for (const Color& c : item->GetData().Colors)
                        text += " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
                    text += " decorations " + std::to_string(item->Decorations.size());
                }
                Say(text);
            } else if (cmd == "switch") {  // item GUID
                const MultiblocksManager* items = MultiblocksManager::Instance();
                const MultiBlock* item = items ? items->GetMultiBlock(a) : nullptr;
                const Switcher* device = item ? item->GetComponentInChildren<Switcher>(true) : nullptr;
                Say("switch " + a + (!device ? " none" : device->IsOn() ? " on" : " off"));
            } else if (cmd == "has") {  // item GUID
                const MultiblocksManager* items = MultiblocksManager::Instance();
                Say("has " + a + (items && items->GetMultiBlock(a) ? " yes" : " no"));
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
