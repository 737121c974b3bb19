/*
 * Mirrors what remote players carry and applies their deletions to the local scene. Awake
 * subscribes four event handlers that share lifted_, the guids each actor holds: a lift adds guids
 * and marks the roots, a release or a departure empties the actor's list, and a delete acts only
 * on guids found there. A root may be gone by the time a notice comes, so guids are resolved again
 * at each use.
 */
#include "online/replication/GravityToolsManager.h"

#include <algorithm>

#include "blocks/connections/ConnectionRules.h"
#include "core/ConnectedBodiesCollector.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/connections/Connection.h"
#include "core/events/LiftedObjectsArgs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "mods/RootsManager.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"

Ref<GravityToolsManager> GravityToolsManager::Instance;

namespace {
Root* FindRoot(const std::string& guid) {
    const RootsManager* roots = RootsManager::Instance();
    return roots ? roots->GetRoot(guid) : nullptr;
}

// The ground and the terrain are never deleted by a lift notice.
bool Deletable(const Root& root) {
    if (root.gameObject()->tag() == "Terrain") return false;
    const OnlinePlayRoot* online = root.OnlinePlayRoot.get();
    // A root with no online component may be deleted; one with Id 0 may not.
    return !online || online->Id != 0;
}
}  // namespace

void GravityToolsManager::Awake() {
    Instance = this;
    subs_[0] = EventBus::AddListener(
        "RemotePlayerLiftedObject",
        [this](const EventArgs& e) {
            if (const auto* a = e.As<LiftedObjectsArgs>()) OnLifted(*a);
        },
        this);
    subs_[1] = EventBus::AddListener(
        "RemotePlayerReleasedObject",
        [this](const EventArgs& e) {
            if (const auto* a = e.As<LiftedObjectsArgs>()) OnReleased(a->Actor);
        },
        this);
    subs_[2] = EventBus::AddListener(
        "DeleteLiftedObjectReceived",
        [this](const EventArgs& e) {
            if (const auto* a = e.As<LiftedObjectsArgs>()) OnDelete(*a, false);
        },
        this);
    subs_[3] = EventBus::AddListener(
        "OnlinePlayPlayerLeft",
        [this](const EventArgs& e) {
            if (const auto* a = e.As<PlayerEventArgs>()) OnPlayerLeft(a->Player.ActorNumber, a->LocalIsMaster);
        },
        this);
}

void GravityToolsManager::OnDestroy() {
    // The handlers capture this, so their subscriptions go before the object does.
    for (Subscription& s : subs_) s.Reset();
    // A newer manager may have taken Instance in its Awake; it keeps the place.
    if (Instance.get() == this) Instance = nullptr;
}

void GravityToolsManager::OnLifted(const LiftedObjectsArgs& args) {
    Debug::Log("remote player " + std::to_string(args.Actor) + " lifted object");
    std::vector<std::string>& list = lifted_[args.Actor];
    for (const std::string& guid : args.RootGuids) {
        // Recorded even when no root is found, since releases and deletes go by this list.
        list.push_back(guid);
        Root* root = FindRoot(guid);
        if (root && !root->GetComponent<Lifted>()) root->gameObject()->AddComponent<Lifted>();
    }
}

void GravityToolsManager::Release(int32_t actor, const std::string& guid) {
    std::vector<std::string>& list = lifted_[actor];
    // The entry goes before the root is looked up, so a root already destroyed leaves none behind.
    if (const auto it = std::find(list.begin(), list.end(), guid); it != list.end()) list.erase(it);
    Root* root = FindRoot(guid);
    if (!root) {
        Debug::Log("root not found " + guid);
        return;
    }
    if (Lifted* marker = root->GetComponent<Lifted>()) Destroy(marker);
    else Debug::Log("lifted component not found");
}

void GravityToolsManager::OnReleased(int32_t actor) {
    Debug::Log("remote player " + std::to_string(actor) + " released object");
    // Whatever the notice names, the carrier lets go of everything it holds.
    const std::vector<std::string> held = lifted_[actor];
    // Release erases from lifted_[actor], so the loop runs over a copy; walking the list itself
    // would leave the iterator and the guid reference dangling.
    for (const std::string& guid : held) Release(actor, guid);
}

void GravityToolsManager::OnDelete(const LiftedObjectsArgs& args, bool retried) {
    std::vector<std::string>& list = lifted_[args.Actor];
    std::vector<std::string> take, later;
    for (const std::string& guid : args.RootGuids) {
        // Only the carrier's own list permits a delete. A guid missing on the first pass is set
        // aside; on the second it is refused.
        if (std::find(list.begin(), list.end(), guid) != list.end()) take.push_back(guid);
        else if (!retried) later.push_back(guid);
        else Debug::LogWarning("delete of a Root " + std::to_string(args.Actor) + " never lifted refused: " + guid);
    }
    // A lift notice reaches the lifting logic 0.1 s after it arrives; a delete right behind it
    // waits for it once.
    if (!later.empty()) {
        LiftedObjectsArgs again;
        again.Actor = args.Actor;
        again.RootGuids = later;
        // 0.11 s is just past the 0.1 s lift delay. The notice is captured by value because args
        // may be gone by then, and true makes this pass the last.
        Invoke([this, again] { OnDelete(again, true); }, 0.11f);
    }
    ConnectionRules* rules = ItemsConnector ? ItemsConnector : ConnectionRules::Instance();
    for (const std::string& guid : take) {
        // Taken guids leave the list even if their root is missing or may not be deleted. The
        // search is repeated because a guid named twice in the notice is in take twice.
        if (const auto it = std::find(list.begin(), list.end(), guid); it != list.end()) list.erase(it);
        Root* root = FindRoot(guid);
        if (!root || !Deletable(*root) || !rules) continue;
        // Last link first: cutting one shortens the list.
        for (Connection* point : root->gameObject()->GetComponentsInChildren<Connection>(true)) {
            for (auto i = point->OtherConnections.size(); i-- > 0;)
                if (Connection* other = point->OtherConnections[i].get()) rules->Disconnect(*point, *other);
        }
    }
    // Destroying waits for a second pass, so links between two roots of the same notice are cut
    // while both still exist.
    for (const std::string& guid : take) {
        Root* root = FindRoot(guid);
        if (!root || !Deletable(*root)) continue;
        if (const OnlinePlayRoot* online = root->OnlinePlayRoot.get())
            if (GroupsManager* groups = GroupsManager::Instance()) groups->RemoveRootFromGroup(online->Id, online->GroupId);
        Destroy(root->gameObject());
    }
    if (!take.empty() && !list.empty())
        Debug::LogWarning("after deleting, lifted objects is greater than 0. This shouldn't happen");
}

void GravityToolsManager::OnPlayerLeft(int32_t actor, bool localIsMaster) {
    std::vector<std::string>& list = lifted_[actor];
    if (list.empty()) return;
    // Read before OnReleased, which empties the list. Only the first carried root decides which
    // group changes hands.
    Root* first = FindRoot(list.front());
    Ref<Rigidbody> body = first ? first->Rigidbody.get() : nullptr;
    OnReleased(actor);
    // The marks are cleared whether or not this peer is the master; claiming the machine is for
    // the master alone.
    if (!localIsMaster || !body) return;
    if (ConnectedBodiesCollector::CollectConnectedBodies(body.get()).FixedToWorld) return;
    // A free machine the leaver carried goes to the master, who simulates it from now on.
    const Root* root = body->GetComponent<Root>();
    const OnlinePlayRoot* online = root ? root->OnlinePlayRoot.get() : nullptr;
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (online && manager) manager->TakeOwnership(online->GroupId);
}
