/*
 * Files online Roots by id as bus events announce them, readies each one after a delay, and takes
 * a group over when the local player hits or sits in one of its bodies. The set-up routine settles
 * the group's owner before it asks IsMine, because that answer decides whether the body is
 * kinematic. The hammer and seat handlers check the body, the session and the joined bodies first
 * and call TakeOwnership only at the end.
 */
#include "online/replication/OnlinePlayRootsManager.h"

#include "core/ConnectedBodiesCollector.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/components/DriverSeat.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/components/PassengerSeat.h"
#include "core/events/ForceEventArgs.h"
#include "core/events/OnlinePlayRootIdEventArgs.h"
#include "core/events/SeatEventArgs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Waits.h"
#include "online/replication/OnlinePlayMotionSync.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"

namespace {

Ref<OnlinePlayRootsManager>& InstanceRef() {
    // A static inside the function is built at first use, so it does not depend on the order in
    // which globals are initialised.
    static Ref<OnlinePlayRootsManager> instance;
    return instance;
}

// Some Root joined to `body` still shows the not-synced effect: it is not ours to take yet.
bool JoinedToNotSynced(Rigidbody* body) {
    for (Rigidbody* joined : ConnectedBodiesCollector::CollectConnectedBodies(body).Bodies) {
        const Root* root = joined->GetComponent<Root>();
        if (root && root->MeshCombiner && root->MeshCombiner->NotSyncedEffectShown) return true;
    }
    return false;
}

// The Root is passed as a Ref and read again after the wait, since it can be gone by then.
Routine SetUpRoutine(Ref<OnlinePlayRoot> ref) {
    co_await WaitForSeconds{OnlinePlayRootsManager::kSetUpDelay};
    OnlinePlayRoot* online = ref.get();
    // If the set-up was started twice within the delay, both routines wake, the first sets the
    // flag and the second stops here. Without a session the flag stays false, so a later
    // StartSetUp can still do the work.
    if (!online || online->SetUpDone || !OnlinePlayManager::Instance()) co_return;
    online->SetUpDone = true;
    GroupsManager* groups = GroupsManager::Instance();
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    // An owner of -1 means none is known. There is no test for being the master: whoever runs the
    // set-up records the master as the owner.
    if (OnlineRootGroup* group = groups ? groups->GetGroup(online->GroupId) : nullptr;
        group && group->GetOwnerActor() == -1 && manager)
        groups->SetOwner(online->GroupId, manager->MasterClientActor());
    online->Transform = online->transform();
    Root* root = online->Root.get();
    // The core Root's body has priority; the object's own Rigidbody is used only when there is no
    // Root.
    Rigidbody* body = root ? root->Rigidbody.get() : online->GetComponent<Rigidbody>();
    online->Rigidbody = body;
    // A Root without a body ends here with no motion stream added, and SetUpDone stays set.
    if (!body) co_return;
    OnlinePlayMotionSync* sync = online->GetComponent<OnlinePlayMotionSync>();
    if (!sync) sync = online->gameObject()->AddComponent<OnlinePlayMotionSync>();
    sync->Root = online;
    // A body with Lifted keeps whatever state it has. Otherwise, with actor 1 owning the group,
    // the body is simulated for actor 1 and kinematic for actor 2.
    if (!body->GetComponent<Lifted>()) body->SetIsKinematic(!online->IsMine());
    Debug::Log(std::string("rb iskinematic = ") + (body->isKinematic() ? "True" : "False"));
}

}  // namespace

OnlinePlayRootsManager* OnlinePlayRootsManager::Instance() { return InstanceRef().get(); }

void OnlinePlayRootsManager::StartSetUp(OnlinePlayRoot& root) { root.StartCoroutine(SetUpRoutine(&root)); }

void OnlinePlayRootsManager::Awake() {
    InstanceRef() = this;
    subscriptions_.push_back(EventBus::AddListener(
        "RegisterOnlinePlayRoot",
        [this](const EventArgs& e) {
            const auto* args = e.As<OnlinePlayRootArgs>();
            // A second registration under the same id replaces the first.
            if (args && args->Root) roots_[args->Root->Id] = args->Root;
        },
        this));
    subscriptions_.push_back(EventBus::AddListener(
        "UnregisterOnlinePlayRoot",
        [this](const EventArgs& e) {
            const auto* args = e.As<OnlinePlayRootIdEventArgs>();
            if (!args) return;
            const auto it = roots_.find(args->Id);
            // Only an empty entry or the very Root that is leaving may be dropped. If id 7 was
            // filed again from Root A to Root B, a late unregister from A finds B there and must
            // leave it.
            if (it != roots_.end() && (!it->second || it->second.get() == args->Root)) roots_.erase(it);
        },
        this));
    subscriptions_.push_back(EventBus::AddListener(
        "HammerHitRigidbody",
        [this](const EventArgs& e) {
            if (const auto* args = e.As<ForceEventArgs>()) OnHammerHit(*args);
        },
        this));
    subscriptions_.push_back(EventBus::AddListener(
        "EnterSeat",
        [this](const EventArgs& e) {
            if (const auto* args = e.As<SeatEventArgs>()) OnEnterSeat(*args);
        },
        this));
}

void OnlinePlayRootsManager::OnDestroy() {
    subscriptions_.clear();
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

OnlinePlayRoot* OnlinePlayRootsManager::GetRoot(int32_t id) const {
    const auto it = roots_.find(id);
    return it == roots_.end() ? nullptr : it->second.get();
}

void OnlinePlayRootsManager::OnHammerHit(const ForceEventArgs& hit) {
    Rigidbody* body = hit.Rigidbody;
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (!body || !manager) return;
    const Root* root = body->GetComponent<Root>();
    const OnlinePlayRoot* online = root ? root->OnlinePlayRoot.get() : nullptr;
    const bool master = manager->IsMasterClient();
    if (ConnectedBodiesCollector::CollectConnectedBodies(body).FixedToWorld) {
        // Fixed to the world: only the one who simulates it may push it.
        if (master || !online) return;
        // The hit is handed on as an event with the Root's id, and ownership does not change on
        // this path.
        HammerSendHitArgs args;
        args.RootId = online->Id;
        args.Force = hit.Force;
        args.Point = hit.Point;
        EventBus::DispatchEvent("HammerSendHit", args);
        return;
    }
    if (!online) return;
    // The master is exempt from this check; anyone else has to wait until the joined bodies have
    // lost the effect.
    if (!master && JoinedToNotSynced(body)) return;
    manager->TakeOwnership(online->GroupId);
    // The tool's own push met a kinematic body; now that it moves here, push it.
    body->AddForceAtPosition(hit.Force, hit.Point);
}

void OnlinePlayRootsManager::OnEnterSeat(const SeatEventArgs& seat) {
    MultiblocksManager* registry = MultiblocksManager::Instance();
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    MultiBlock* item = registry ? registry->GetMultiBlock(seat.SeatGuid) : nullptr;
    Root* root = item ? item->Root.get() : nullptr;
    Rigidbody* body = root ? root->Rigidbody.get() : nullptr;
    // A body implies that item and root are set too, so they are used below without checks. A
    // lifted body changes no owner here.
    if (!body || !manager || body->GetComponent<Lifted>()) return;
    // This may be null, for a passenger seat for example; it is only compared with the Root's
    // driver seats.
    const DriverSeat* own = item->GetComponentInChildren<DriverSeat>(true);
    if (item->ItemType == ItemType::DriverSeat || item->ItemType == ItemType::PassengerSeat) {
        const bool driver = item->ItemType == ItemType::DriverSeat;
        // A passenger takes the group over only while no driver seat of the Root is busy. A driver
        // is stopped only by another busy seat, as its own may already be marked: with seat A
        // busy, entering B stops here while entering A goes on.
        for (const Ref<DriverSeat>& other : root->DriverSeats)
            if (other && other->IsBusy && (!driver || other.get() != own)) return;
    } else {
        return;
    }
    const OnlinePlayRoot* online = root->OnlinePlayRoot.get();
    if (!online) return;
    if (!manager->IsMasterClient() && JoinedToNotSynced(body)) return;
    manager->TakeOwnership(online->GroupId);
}
