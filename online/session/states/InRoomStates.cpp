/*
 * Carries a player through a room, from fetching the save to playing. The download state numbers
 * the save's Roots with the message queue stopped. The loading state restarts the queue and
 * reports to the master, which starts the game when all have loaded or the time is up. In the
 * game, the master sends a check at intervals, and the others compare it with their own world and
 * ask for what differs. Roots are matched by id, so peers must number the save's Roots alike and
 * must not share ids for later ones.
 */
#include "online/session/states/InRoomStates.h"

#include "blocks/connections/ConnectionsManager.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "engine/net/RealtimeClient.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Waits.h"
#include "mods/RecalculateMassService.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlinePlayNavigation.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/OnlineSettings.h"
#include "online/session/RoomProperties.h"
#include "online/session/SessionHooks.h"
#include "online/session/StopwatchLog.h"
#include "saves/SaveManager.h"

namespace {

OnlinePlayManager* Manager() { return OnlinePlayManager::Instance(); }
RealtimeClient* Client() {
    OnlinePlayManager* m = Manager();
    return m ? m->Client() : nullptr;
}
bool IsMaster() {
    const OnlinePlayManager* m = Manager();
    return m && m->IsMasterClient();
}

// "scheme://host[:port]" of an address, lowercased; empty when it is not http(s).
std::string Origin(const std::string& url) {
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char c : url) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    size_t start = 0;
    if (lower.rfind("http://", 0) == 0) start = 7;
    else if (lower.rfind("https://", 0) == 0) start = 8;
    else return {};
    const size_t end = lower.find_first_of("/?#", start);
    const std::string authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An "@" means that user details stand before the host. Such an address gets no origin at all.
    if (authority.empty() || authority.find('@') != std::string::npos) return {};
    return lower.substr(0, start) + authority;
}

// Gives a new Root its online record, files it and puts it in its group.
OnlinePlayRoot* Attach(GameObject& object, int32_t id) {
    // An existing OnlinePlayRoot is reused, so an object handled twice does not gain a second one.
    // The record and the Root are linked both ways before the registration event goes out, so its
    // listeners see the id and both links. Group and owner are set afterwards, by Group.
    Root* root = object.GetComponent<Root>();
    OnlinePlayRoot* online = object.GetComponent<OnlinePlayRoot>();
    if (!online) online = object.AddComponent<OnlinePlayRoot>();
    online->Id = id;
    online->Root = root;
    if (root) root->OnlinePlayRoot = online;
    OnlinePlayRootArgs reg;
    reg.Root = online;
    EventBus::DispatchEvent("RegisterOnlinePlayRoot", reg);
    return online;
}

// Call this after Attach, since SetGroup is given only the Root's id. The owner is then set on the
// group read back from the record, not on the one passed in.
void Group(OnlinePlayRoot& online, int32_t group, int32_t owner) {
    GroupsManager* groups = GroupsManager::Instance();
    if (!groups) return;
    groups->SetGroup(online.Id, group);
    groups->SetOwner(online.GroupId, owner);
}

// Without the mass service the second value goes out as true.
NetValue PhysicsSettings() {
    const RecalculateMassService* mass = RecalculateMassService::Instance();
    return NetValue(NetArray{Time::fixedDeltaTime(), mass ? mass->Active : true});
}

}  // namespace

bool OnlinePlayDownloadSaveState::AllowedSaveUrl(const std::string& url) {
    const std::string origin = Origin(url);
    return !origin.empty() && origin == Origin(OnlineSettings::UploadAddress);
}

void OnlinePlayDownloadSaveState::Enter(const EventArgs&) {
    // Numbering starts at 1 because 0 is given to the ground when the game starts.
    NextRootId = 1;
    Debug::Log("downloading state");
    RealtimeClient* client = Client();
    const std::string url = client ? RoomProperties::Text(client->RoomProperties(), "saveurl") : std::string();
    SwitchOn("SaveLoaded", OnlinePlayState::SaveLoaded);
    Listen("OnNewRootCreated", [this](const EventArgs& e) {
        if (const auto* args = e.As<NewRootCreatedEventArgs>()) OnNewRoot(*args);
    });
    Listen("OnlinePlayExitClicked", [](const EventArgs&) {
        Debug::Log("connected to lobby exit clicked");
        OnlinePlayNavigation::Disconnect();
        EventBus::DispatchEvent("CloseOnlineModsCanvas");
    });
    // Incoming messages are held back while the save loads. OnlinePlaySaveLoadingState starts the
    // queue again once its own listeners are in place.
    if (client) client->SetMessageQueueRunning(false);
    if (!AllowedSaveUrl(url)) {
        // Never reported as loaded: the master's timeout (or the exit button) ends it.
        Debug::LogError("the room's save address is not on the upload host: " + url);
        return;
    }
    // Comes last, so the listeners for new Roots and for the loaded save are already registered
    // when the download begins.
    SaveManager::Instance().DownloadSave(url, Manager());
}

// Ids follow the order of creation: the first Root gets 1, the second 2. Peers therefore agree on
// them only if the save creates its Roots in the same order everywhere.
void OnlinePlayDownloadSaveState::OnNewRoot(const NewRootCreatedEventArgs& args) {
    if (!args.RootObject) return;
    OnlinePlayRoot* online = Attach(*args.RootObject, NextRootId++);
    Group(*online, args.GroupId, args.OwnerActor);
    const Root* root = online->Root.get();
    // Ownership is settled only by the Group call above, so this test has to follow it. A Root
    // that belongs to another player is made kinematic, which keeps the local physics from moving
    // it.
    if (!online->IsMine() && root && root->Rigidbody) root->Rigidbody->SetIsKinematic(true);
}

void OnlinePlaySaveLoadingState::Enter(const EventArgs&) {
    SwitchOn("OnlinePlayGameStartedReceived", OnlinePlayState::GameStarted);
    const int visit = ++visit_;
    RealtimeClient* client = Client();
    if (IsMaster() && client) {
        Listen("OnlinePlaySaveLoadedReceived", [this](const EventArgs& e) {
            const auto* args = e.As<SaveLoadedEventArgs>();
            if (!args) return;
            LoadedByActor[args->Actor] = true;
            // The game starts with the last missing report. With actors 1, 2 and 3 listed, reports
            // from 1 and 3 stop at the entry of 2, and the report from 2 raises the start for all.
            for (const auto& [actor, loaded] : LoadedByActor)
                if (!loaded) return;
            if (OnlinePlayManager* m = Manager()) m->Raise(OnlinePlayManager::StartGameEvent, NetValue(), ReceiverGroup::All);
        });
        // The table is filled before the queue restarts below; otherwise an early report could be
        // overwritten with false.
        for (const NetPlayer& p : client->PlayerList()) LoadedByActor[p.ActorNumber] = false;
        // Actor carries the visit number here, not a player. If the state is entered again, its
        // number is 2, and the delayed event stamped 1 no longer matches.
        SaveLoadedEventArgs stamp;
        stamp.Actor = visit;
        EventBus::DispatchDelayedEvent("SaveLoadingTimeout", kLoadingTimeout, stamp);
        Listen("SaveLoadingTimeout", [this, visit](const EventArgs& e) {
            const auto* args = e.As<SaveLoadedEventArgs>();
            if (!args || args->Actor != visit) return;  // an earlier visit's timeout
            RealtimeClient* c = Client();
            OnlinePlayManager* m = Manager();
            if (!c || !m) return;
            // When the time is up, players who have not reported are disconnected, except the
            // local one, and the game starts for the rest.
            for (const auto& [actor, loaded] : LoadedByActor)
                if (!loaded && actor != c->LocalActor()) c->CloseConnection(actor);
            m->Raise(OnlinePlayManager::StartGameEvent, NetValue(), ReceiverGroup::All);
        });
    }
    if (client) client->SetMessageQueueRunning(true);
    // The master raises this too, because its own entry in the table also has to become true.
    if (OnlinePlayManager* m = Manager()) m->Raise(OnlinePlayManager::SaveLoadedEvent, NetValue(), ReceiverGroup::MasterClient);
}

void OnlinePlayInGameState::Enter(const EventArgs&) {
    Debug::Log("game started finally");
    OnlinePlayManager* manager = Manager();
    RealtimeClient* client = Client();
    Root* ground = SaveManager::Instance().GroundRoot.get();
    if (IsMaster() && client) {
        // The start properties are set before the room is opened, so they have been sent by the
        // time others can join.
        client->SetRoomProperties(RoomProperties::AtStart(ground ? ground->GUID.ToString() : std::string()));
        client->SetOpen(true);
    }
    const int32_t local = manager ? manager->LocalActorNumber() : 0;
    // Each actor numbers its new groups and Roots from its own block of 100000: actor 3 starts
    // both at 300000. Ids made by different players stay apart as long as none of them uses up its
    // block.
    GroupsManager::GroupID = local * 100000;
    if (SessionHooks::SetNextRootId) SessionHooks::SetNextRootId(local * 100000);

    Listen("OnNewRootCreated", [](const EventArgs& e) {
        const auto* args = e.As<NewRootCreatedEventArgs>();
        if (!args || !args->RootObject) return;
        // A Root from the network keeps the id it came with, and one built here takes the next
        // local id. If there is no hook to take one from, the id is 0, and the master becomes the
        // owner below.
        const int32_t id = args->FromNetwork                ? args->OnlineId
                           : SessionHooks::TakeRootId       ? SessionHooks::TakeRootId()
                                                            : 0;
        OnlinePlayRoot* online = Attach(*args->RootObject, id);
        Debug::Log("on new root created " + std::to_string(id) + ", " + std::to_string(args->GroupId));
        const OnlinePlayManager* m = Manager();
        Group(*online, args->GroupId, id == 0 && m ? m->MasterClientActor() : args->OwnerActor);
        if (args->HasRootData) {
            // The master's copy: shown as not in sync until the group's check agrees.
            online->ReceivedHash = args->RootDataNumber;
            if (GroupsManager* groups = GroupsManager::Instance())
                if (OnlineRootGroup* group = groups->GetGroup(online->GroupId)) group->ShowNotSyncedEffect();
        }
    });
    Listen("OnlinePlayCheckReceived", [](const EventArgs& e) {
        if (const auto* check = e.As<CheckSyncArgs>()) Compare(*check);
    });
    // A late joiner gets the physics settings directly, since the broadcast further down goes out
    // only once, five seconds after this state is entered.
    Listen("PlayerJoinedAndReady", [](const EventArgs& e) {
        const auto* ready = e.As<PlayerReadyEventArgs>();
        OnlinePlayManager* m = Manager();
        if (ready && m && m->IsMasterClient())
            m->RaiseTo(OnlinePlayManager::PhysicsSettingsChangeEvent, PhysicsSettings(), ready->Actor);
    });
    Listen("MasterClientSwitched", [](const EventArgs&) {
        if (GroupsManager* groups = GroupsManager::Instance()) groups->RemoveNotSyncedGroups();
    });

    if (!ground) {
        Debug::LogError("GroundRoot is null !!!!!");
    } else {
        OnlinePlayRoot* online = Attach(*ground->gameObject(), 0);
        Group(*online, 0, manager ? manager->MasterClientActor() : 0);
    }
    if (!manager) return;
    // The loop runs on every peer and asks for the role after each wait, so a new master takes
    // over the checks without a restart. The lambda must not capture anything: it is a temporary,
    // and the coroutine would outlive its captures.
    check_ = manager->StartCoroutine([]() -> Routine {
        for (;;) {
            co_await WaitForSeconds{kCheckInterval};
            OnlinePlayManager* m = Manager();
            if (!m || !m->IsMasterClient()) continue;
            Debug::Log("raise check");
            StopwatchLog::Begin();
            m->Raise(OnlinePlayManager::MasterCheckSyncEvent, CheckContent(), ReceiverGroup::Others);
            StopwatchLog::StopAndLog("masterCheckSyncEvent send");
        }
    }());
    manager->StartCoroutine([]() -> Routine {
        co_await WaitForSeconds{5};
        if (OnlinePlayManager* m = Manager(); m && m->IsMasterClient())
            m->Raise(OnlinePlayManager::PhysicsSettingsChangeEvent, PhysicsSettings(), ReceiverGroup::Others);
    }());
}

// The order must match what CheckSyncProcessor reads: summaries at 0, then the connections,
// players and groups hashes at 1, 2 and 3. A source that is absent sends 0.
NetValue OnlinePlayInGameState::CheckContent() {
    ConnectionsManager* links = ConnectionsManager::Instance();
    GroupsManager* groups = GroupsManager::Instance();
    // Without the Roots registry the summaries are an empty list; the three hashes still go out.
    NetValue summaries = SessionHooks::RootSummaries ? SessionHooks::RootSummaries() : NetValue(NetArray{});
    return NetValue(NetArray{std::move(summaries), NetValue(links ? links->GetHash() : 0),
                             NetValue(SessionHooks::PlayersHash ? SessionHooks::PlayersHash() : 0),
                             NetValue(groups ? groups->GetHash() : 0)});
}

// The check loop has no end of its own, so it is stopped here. Clearing check_ keeps a second Exit
// from stopping the same handle again.
void OnlinePlayInGameState::Exit() {
    ListeningState::Exit();
    if (OnlinePlayManager* manager = Manager(); manager && check_) manager->StopCoroutine(check_);
    check_ = {};
}

// Compares the master's check with the local world in four parts: Roots, connections, players and
// groups. Each difference is reported to the master on its own, so one check can lead to several
// requests.
void OnlinePlayInGameState::Compare(const CheckSyncArgs& check) {
    OnlinePlayManager* m = Manager();
    GroupsManager* groups = GroupsManager::Instance();
    if (!m) return;
    const float now = Time::time();
    StopwatchLog::Begin();
    const std::vector<int32_t> wrong =
        SessionHooks::FindWrongRoots ? SessionHooks::FindWrongRoots(check.Summaries) : std::vector<int32_t>{};
    StopwatchLog::StopAndLog("compare summaries");
    // This list is taken before any group is marked below. Groups marked in this round are
    // therefore not restarted now and do not count as loading in the groups test at the end.
    const std::vector<OnlineRootGroup*> loading = groups ? groups->GetGroupsWithLoadingEffect()
                                                         : std::vector<OnlineRootGroup*>{};
    Debug::Log("loading groups " + std::to_string(loading.size()));
    for (OnlineRootGroup* group : loading) group->RestartHashCheck();
    if (!wrong.empty()) {
        Debug::Log("not sync detected");
        m->Raise(OnlinePlayManager::ClientSendCheckResultEvent, NetValue(NetArray{NetIntArray(wrong)}),
                 ReceiverGroup::MasterClient);
        if (groups)
            for (int32_t id : wrong)
                if (OnlinePlayRoot* r = SessionHooks::FindRoot ? SessionHooks::FindRoot(id) : nullptr)
                    if (OnlineRootGroup* g = groups->GetGroup(r->GroupId)) g->ShowNotSyncedEffect();
    }
    ConnectionsManager* links = ConnectionsManager::Instance();
    // A difference counts only when the links have been unchanged for longer than kRecentChange,
    // because a fresh local change may not yet be part of the master's hash.
    if (links && links->GetHash() != check.ConnectionsHash && now - links->ModificationTime > kRecentChange)
        m->Raise(OnlinePlayManager::ClientAsksForConnectionsInfoEvent, NetValue(NetArray{}), ReceiverGroup::MasterClient);
    // The same waiting rule holds for players, but without a modification time hook a difference
    // alone is enough to ask.
    if (SessionHooks::PlayersHash && SessionHooks::PlayersHash() != check.PlayersHash &&
        (!SessionHooks::PlayersModificationTime || now - SessionHooks::PlayersModificationTime() > kRecentChange))
        m->Raise(OnlinePlayManager::ClientAsksForCharactersHashesEvent, NetValue(NetArray{}),
                 ReceiverGroup::MasterClient);
    if (!groups) return;
    Debug::Log("before groupsmanager.hash check");
    // Equal hashes do not always end the check. With 7 on both sides and no loading groups it
    // returns, but with one group still loading it asks for the groups all the same. With 7
    // against 8 it asks, unless the groups changed within kRecentChange.
    if (groups->GetHash() == check.GroupsHash) {
        Debug::Log("groupsmanager hash is ok");
        if (loading.empty()) return;
        Debug::Log("groupsmanager. ask for groups info");
    } else {
        if (now - groups->ModificationTime <= kRecentChange) {
            Debug::Log("groupsmanager. just modified skip hash check");
            return;
        }
        Debug::Log("groupsmanager hash mismatch");
    }
    m->Raise(OnlinePlayManager::ClientAsksForGroupsInfoEvent, NetValue(NetArray{}), ReceiverGroup::MasterClient);
}
