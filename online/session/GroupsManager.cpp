/*
 * Sorts the online Roots into groups with one owning actor each, and tracks by hashes whether they
 * match the other side. Roots move through SetGroup and RemoveRootFromGroup, which erase a group
 * once its last Root leaves, so a group pointer must not be kept across such calls. Hashes are
 * cached on two levels: a group rebuilds its own after a change to itself, the manager rebuilds
 * the total after MarkChanged. SetOwner keeps the sets of groups by owner in step with the groups,
 * and the repeating Send uses the local actor's set to pick whose motion goes out.
 */
#include "online/session/GroupsManager.h"

#include <algorithm>

#include "core/ConnectedBodiesCollector.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/components/TransformHack.h"
#include "core/util/TextHash.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"
#include "engine/scene/Waits.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/SessionHooks.h"
#include "saves/SaveManager.h"

namespace {

Ref<GroupsManager>& InstanceRef() {
    static Ref<GroupsManager> instance;
    return instance;
}

// The registered online Root; one not (yet) filed is still found in the scene.
OnlinePlayRoot* FindRoot(int32_t id) {
    // The hook may be unset or not know the id; then the scan over the scene's objects decides,
    // which costs more with many Roots. Null means that neither found it, and callers must expect
    // that.
    if (SessionHooks::FindRoot)
        if (OnlinePlayRoot* r = SessionHooks::FindRoot(id)) return r;
    for (OnlinePlayRoot* r : GameObject::FindObjectsOfType<OnlinePlayRoot>(true))
        if (r->Id == id) return r;
    return nullptr;
}

int32_t LocalActor() {
    const OnlinePlayManager* manager = OnlinePlayManager::Instance();
    return manager ? manager->LocalActorNumber() : -1;
}

}  // namespace

void OnlineRootGroup::AddRoot(int32_t rootId) {
    Debug::Log(std::to_string(GroupId) + " Set.Add " + std::to_string(rootId));
    RootIds.insert(rootId);
    // Without this flag ComputeHash would go on returning the cached value. The manager's total
    // has its own flag, which the calling GroupsManager method sets through MarkChanged.
    changed_ = true;
}

void OnlineRootGroup::RemoveRoot(int32_t rootId) {
    Debug::Log(std::to_string(GroupId) + " Set.Remove " + std::to_string(rootId));
    RootIds.erase(rootId);
    changed_ = true;
}

// Ids whose object cannot be found are left out, so the result can be shorter than RootIds: with
// ids 4 and 9 and no object for 9, one Root comes back.
std::vector<OnlinePlayRoot*> OnlineRootGroup::GetRoots() const {
    std::vector<OnlinePlayRoot*> roots;
    for (int32_t id : RootIds)
        if (OnlinePlayRoot* r = FindRoot(id)) roots.push_back(r);
    return roots;
}

namespace {
// The Roots of a group that show the effect: all but the save's ground Root.
template <class Fn> void ForEffectRoots(const OnlineRootGroup& group, Fn fn) {
    const Root* ground = SaveManager::Instance().GroundRoot.get();
    for (OnlinePlayRoot* r : group.GetRoots())
        if (Root* root = r->Root.get(); root && root != ground && root->MeshCombiner) fn(*root->MeshCombiner);
}
}  // namespace

void OnlineRootGroup::ShowNotSyncedEffect() {
    // The flag is set even when no Root of the group can show the effect, because
    // GetGroupsWithLoadingEffect and RemoveNotSyncedGroups go by it and not by the chunks.
    NotSynced = true;
    ForEffectRoots(*this, [](RootChunkMap& chunks) { chunks.ShowNotSyncedEffect(); });
}

void OnlineRootGroup::DropNotSyncedEffect() {
    NotSynced = false;
    ForEffectRoots(*this, [](RootChunkMap& chunks) { chunks.DropNotSyncedEffect(); });
}

// Compares the hash received for each Root with the one computed here. Records without a Root and
// ids without an object are passed over, so a group with nothing to compare counts as good.
bool OnlineRootGroup::AreAllRootsHashesGood() const {
    for (OnlinePlayRoot* r : GetRoots()) {
        Root* root = r->Root.get();
        if (root && r->ReceivedHash != root->GetHash()) return false;
    }
    return true;
}

// Each call cancels the pending check and starts the delay again, so a burst of changes leads to
// one check, kHashCheckDelay seconds after the last call.
void OnlineRootGroup::RestartHashCheck() {
    EventBus* bus = EventBus::Instance();
    if (HashCheck) bus->StopCoroutine(HashCheck);
    const int32_t id = GroupId;
    // The id is passed as a parameter because a coroutine keeps its parameters in its own frame,
    // whereas captures would be gone with the temporary lambda after the first suspension.
    HashCheck = bus->StartCoroutine([](int32_t groupId) -> Routine {
        co_await WaitForSeconds{kHashCheckDelay};
        GroupsManager* groups = GroupsManager::Instance();
        // The group may have been erased during the wait, so it is looked up again by id instead
        // of holding a pointer to it.
        OnlineRootGroup* group = groups ? groups->GetGroup(groupId) : nullptr;
        if (!group) co_return;
        // The routine is past its wait; clearing the handle keeps a later restart from stopping a
        // check that has already run.
        group->HashCheck = {};
        Debug::Log("group " + std::to_string(groupId) + " check");
        const bool groupGood = group->IsGroupHashGood();
        const bool rootsGood = group->AreAllRootsHashesGood();
        Debug::Log(std::string("isGroupHashGood ") + (groupGood ? "True" : "False") + "\nareAllRootsHashesGood " +
                   (rootsGood ? "True" : "False"));
        if (groupGood && rootsGood) group->DropNotSyncedEffect();
        else group->ShowNotSyncedEffect();
    }(id));
}

bool OnlineRootGroup::IsLocalOwner() const { return OwnerActor == LocalActor(); }

// Hashes a text made of the owner and the ids of the Roots that can be found. Owner 2 with Roots 5
// and 7 gives "owner: 257". The text stays in HashText, and the cached value is returned until the
// group is marked changed.
int32_t OnlineRootGroup::ComputeHash() {
    if (!changed_) return cachedHash_;
    HashText = "owner: " + std::to_string(OwnerActor);
    for (int32_t id : RootIds)
        if (FindRoot(id)) HashText += std::to_string(id);
    cachedHash_ = TextHash::Of(HashText);
    changed_ = false;
    return cachedHash_;
}

GroupsManager* GroupsManager::Instance() { return InstanceRef().get(); }

void GroupsManager::Awake() {
    Debug::Log("groups manager awake");
    // Without an online session the object removes itself before it becomes the instance or
    // subscribes to events.
    if (!OnlinePlayManager::Instance()) {
        Destroy(gameObject());
        return;
    }
    // New groups are numbered from 1 because group 0 is special: RemoveNotSyncedGroups finds the
    // terrain there and treats its Roots one by one.
    GroupID = 1;
    InstanceRef() = this;
    subscriptions_.push_back(
        EventBus::AddListener("OnlinePlayPlayerLeft", [this](const EventArgs& e) { OnPlayerLeft(e); }, this));
    subscriptions_.push_back(
        EventBus::AddListener("OnlinePlayChangeOwner", [this](const EventArgs& e) { OnChangeOwner(e); }, this));
    // The first run comes after one second, then about twelve follow per second, as 0.083333336 is
    // one twelfth.
    InvokeRepeating([this] { Send(); }, 1.0f, 0.083333336f);
}

void GroupsManager::OnDestroy() {
    subscriptions_.clear();
    // An object that destroyed itself in Awake also ends here, and must not clear the reference to
    // another, live manager.
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

void GroupsManager::MarkChanged() {
    HashDirty = true;
    ModificationTime = Time::time();
}

OnlineRootGroup& GroupsManager::EnsureGroup(int32_t id) {
    // An existing group is left untouched, so calling this repeatedly keeps its Roots and owner.
    auto [it, made] = groups_.try_emplace(id);
    if (made) it->second.GroupId = id;
    return it->second;
}

OnlineRootGroup* GroupsManager::GetGroup(int32_t id) {
    const auto it = groups_.find(id);
    return it == groups_.end() ? nullptr : &it->second;
}

std::vector<OnlineRootGroup*> GroupsManager::GetGroups() {
    std::vector<OnlineRootGroup*> out;
    for (auto& [id, g] : groups_) out.push_back(&g);
    return out;
}

std::vector<OnlinePlayRoot*> GroupsManager::GetOnlinePlayRoots(int32_t groupId) {
    const OnlineRootGroup* g = GetGroup(groupId);
    return g ? g->GetRoots() : std::vector<OnlinePlayRoot*>{};
}

// Moves a Root from the group named in its record to the given one, creating the target if needed.
// The record's GroupId and the group's RootIds have to agree, so both change here. If the Root has
// no object, no ids move, but the hash is still marked dirty.
void GroupsManager::SetGroup(int32_t onlineRootId, int32_t group) {
    Debug::Log("oprootid: " + std::to_string(onlineRootId) + " groupid: " + std::to_string(group));
    OnlinePlayRoot* found = FindRoot(onlineRootId);
    EnsureGroup(group);
    if (found && found->GroupId == group && GetGroup(group)->RootIds.contains(onlineRootId)) {
        // Already there: taking it out would drop a one-Root group and lose its owner.
    } else if (found) {
        if (const auto old = groups_.find(found->GroupId); old != groups_.end()) {
            old->second.RemoveRoot(onlineRootId);
            if (old->second.RootIds.empty()) groups_.erase(old);
        } else {
            Debug::Log("old group doesn't exist");
        }
        // The target is ensured a second time because the erase above can have removed it: that
        // happens when the record already named this group, but the group was still empty.
        EnsureGroup(group).AddRoot(onlineRootId);
        found->GroupId = group;
    } else {
        Debug::Log("no oproot found");
    }
    MarkChanged();
}

// Moves the group's id from the old owner's set to the new owner's. If group 5 passes from actor 1
// to actor 2, it leaves the set of 1 and joins that of 2, and Send on actor 2's side picks it up.
// An unchanged owner returns early without marking the hash dirty.
void GroupsManager::SetOwner(int32_t group, int32_t actor) {
    OnlineRootGroup* g = GetGroup(group);
    if (!g) {
        Debug::LogWarning("SetOwner: no group " + std::to_string(group));
        return;
    }
    OwnedBy(actor);
    std::set<int32_t>& oldSet = OwnedBy(g->GetOwnerActor());
    if (g->GetOwnerActor() == actor) return;
    oldSet.erase(group);
    OwnedBy(actor).insert(group);
    g->SetOwnerActor(actor);
    MarkChanged();
}

void GroupsManager::OnChangeOwner(const EventArgs& e) {
    const auto* args = e.As<TwoIntEventArgs>();
    if (!args || !GetGroup(args->GroupId)) return;
    SetOwner(args->GroupId, args->Actor);
    // Bodies of Roots that are not ours become kinematic, so local physics does not drive them.
    // Our own take the state their TransformHack holds, or become dynamic without one. This runs
    // even if SetOwner found the owner unchanged.
    for (OnlinePlayRoot* root : GetOnlinePlayRoots(args->GroupId)) {
        const Root* model = root->Root.get();
        Rigidbody* body = model ? model->Rigidbody.get() : nullptr;
        if (!body) continue;
        if (root->IsMine()) {
            const TransformHack* hack = model->TransformHack.get();
            body->SetIsKinematic(hack ? hack->IsKinematic() : false);
        } else {
            body->SetIsKinematic(true);
            Debug::Log("oproot.Rigidbody.isKinematic " + std::string(body->isKinematic() ? "True" : "False"));
        }
    }
    MarkChanged();
}

// Splits off the Roots connected to the body into a new group that keeps the old owner. Joined
// bodies without an online record are passed over.
void GroupsManager::Divide(Rigidbody& body) {
    const Root* root = body.GetComponent<Root>();
    const OnlinePlayRoot* record = root ? root->OnlinePlayRoot.get() : nullptr;
    if (!record) {
        Debug::LogWarning("Divide: the body has no online root");
        return;
    }
    const int32_t group = GroupID++;
    const OnlineRootGroup* old = GetGroup(record->GroupId);
    // The owner is read before any Root moves, since the old group is erased when its last Root
    // leaves and the pointer is then no longer valid.
    const int32_t owner = old ? old->GetOwnerActor() : -1;
    for (Rigidbody* joined : ConnectedBodiesCollector::CollectConnectedBodies(&body).Bodies) {
        const Root* joinedRoot = joined->GetComponent<Root>();
        if (const OnlinePlayRoot* r = joinedRoot ? joinedRoot->OnlinePlayRoot.get() : nullptr) SetGroup(r->Id, group);
    }
    // The group must exist by now, which the SetGroup calls above see to; SetOwner does not create
    // one.
    SetOwner(group, owner);
}

// The target keeps its owner if it already exists. The source group disappears with its last Root,
// so g must not be used after the loop.
void GroupsManager::MergeGroups(int32_t target, int32_t source) {
    const OnlineRootGroup* g = GetGroup(source);
    if (!g) return;
    for (int32_t id : g->GetRootIds()) SetGroup(id, target);
}

void GroupsManager::RemoveRootFromGroup(int32_t rootId, int32_t group) {
    if (const auto it = groups_.find(group); it != groups_.end()) {
        it->second.RemoveRoot(rootId);
        if (it->second.RootIds.empty()) groups_.erase(it);
    }
    MarkChanged();
}

std::vector<OnlineRootGroup*> GroupsManager::GetGroupsWithLoadingEffect() {
    std::vector<OnlineRootGroup*> out;
    for (auto& [id, g] : groups_)
        if (g.NotSynced) out.push_back(&g);
    return out;
}

void GroupsManager::DropNotSyncedEffects() {
    for (auto& [id, g] : groups_) g.DropNotSyncedEffect();
}

void GroupsManager::RemoveNotSyncedGroups() {
    std::vector<int32_t> ids;
    // The ids are copied first because RemoveRootFromGroup can erase entries of groups_ while the
    // work goes on.
    for (const auto& [id, g] : groups_) ids.push_back(id);
    for (int32_t id : ids) {
        OnlineRootGroup* group = GetGroup(id);
        // Group 0 is visited whatever its flag says, because its Roots are judged singly below;
        // other groups go as a whole when marked NotSynced.
        if (!group || (id != 0 && !group->NotSynced)) continue;
        for (OnlinePlayRoot* online : group->GetRoots()) {
            Root* root = online->Root.get();
            if (id == 0 && root && root->gameObject()->CompareTag("Terrain")) {
                // The ground stays; only its chunks the old master never confirmed lose their items.
                if (!root->MeshCombiner) continue;
                // Addresses and items are gathered first and deleted afterwards, so that no chunk
                // or item list changes while it is being walked. The chunks are then looked up
                // again by address, as one may no longer be there.
                std::vector<Point> chunks;
                std::vector<MultiBlock*> items;
                for (RootChunkMesh* chunk : root->MeshCombiner->GetChunks()) {
                    if (!chunk->NotSyncedEffectShown) continue;
                    chunks.push_back(chunk->Address);
                    for (MultiBlock* item : chunk->GetMultiBlocks()) items.push_back(item);
                }
                for (MultiBlock* item : items) root->DeleteMultiblockSimple(*item);
                for (const Point& at : chunks)
                    if (RootChunkMesh* chunk = root->MeshCombiner->GetChunkByAddress(at.X, at.Y, at.Z)) chunk->MarkModified();
                continue;
            }
            // In group 0 a Root that does not show the effect stays.
            if (id == 0 && !(root && root->MeshCombiner && root->MeshCombiner->NotSyncedEffectShown)) continue;
            if (root) {
                // Players and connections are released while the Root still exists, before its
                // object is destroyed below.
                root->EjectPlayersFromSeats();
                root->DisconnectAllConnections();
            }
            // This may erase the group along with its last Root. The loop walks its own list of
            // Roots and goes by id from here on, so the group pointer is not needed again.
            if (id != 0) RemoveRootFromGroup(online->Id, id);
            else if (Root* ground = SaveManager::Instance().GroundRoot.get()) ground->CleanJointsLists();
            DestroyImmediate(online->gameObject());
        }
    }
    // A group's hash counts just the Roots that can be found, and some are now destroyed, so the
    // cached group hashes have to go as well as the total.
    for (auto& [id, g] : groups_) g.MarkChanged();
    MarkChanged();
}

// Joins the id and hash of the groups into one text and hashes that; group 2 with hash 77 adds "2;
// 77". Until MarkChanged sets HashDirty, the cached value is returned.
int32_t GroupsManager::GetHash() {
    if (!HashDirty) return CachedHash;
    std::string text;
    for (auto& [id, g] : groups_) text += std::to_string(id) + "; " + std::to_string(g.ComputeHash());
    CachedHash = TextHash::Of(text);
    HashDirty = false;
    return CachedHash;
}

void GroupsManager::Send() {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (!manager) return;
    std::set<int32_t>& mine = OwnedBy(manager->LocalActorNumber());
    std::vector<int32_t> live;
    // Erased groups are not taken out of the owner sets at once; ids without a group are dropped
    // here. The live ones are copied, so the sending loop does not walk the set itself.
    for (auto it = mine.begin(); it != mine.end();) {
        if (groups_.contains(*it)) {
            live.push_back(*it);
            ++it;
        } else {
            it = mine.erase(it);
        }
    }
    for (int32_t id : live) {
        // The buffer is reused but emptied per group, so a message holds the states of one group.
        // A group with nothing to report sends no message.
        batchedStates_.clear();
        for (OnlinePlayRoot* root : GetOnlinePlayRoots(id))
            if (SessionHooks::AppendMotionState) SessionHooks::AppendMotionState(*root, batchedStates_);
        if (!batchedStates_.empty()) manager->SendGroupBatchedState(batchedStates_);
    }
}

NetArray GroupsManager::BuildSnapshot() {
    NetArray out{NetValue(static_cast<int32_t>(groups_.size()))};
    if (groups_.empty()) return out;
    NetIntArray ids, owners, hashes;
    NetIntArrays roots;
    for (auto& [id, g] : groups_) {
        if (g.RootIds.empty()) {
            Debug::Log("ROOT IDS LENGTH == 0");
            continue;
        }
        // The four arrays run in parallel: group 1 with owner 2 and Roots 4 and 5 puts 1, 2, the
        // list of 4 and 5, and its hash at the same index.
        ids.push_back(id);
        owners.push_back(g.GetOwnerActor());
        roots.push_back(g.GetRootIds());
        hashes.push_back(g.ComputeHash());
    }
    out.push_back(ids);
    out.push_back(owners);
    out.push_back(roots);
    out.push_back(hashes);
    return out;
}

void GroupsManager::OnPlayerLeft(const EventArgs& e) {
    Debug::Log("on player left");
    const auto* args = e.As<PlayerEventArgs>();
    if (!args) return;
    const int32_t actor = args->Player.ActorNumber;
    OwnedBy(actor);
    // The master alone takes over the groups of the player who left; other clients just mark the
    // hash dirty.
    if (args->LocalIsMaster) {
        Debug::Log("local player master. left player actor " + std::to_string(actor));
        for (const auto& [owner, set] : GroupsByOwner)
            Debug::Log("owners key " + std::to_string(owner) + " groups.count: " + std::to_string(set.size()));
        // The ids are copied because a change of owner takes the group out of this very set in
        // SetOwner, which would break a loop over it.
        const std::vector<int32_t> leaving(OwnedBy(actor).begin(), OwnedBy(actor).end());
        Debug::Log("groups count: " + std::to_string(leaving.size()));
        if (OnlinePlayManager* manager = OnlinePlayManager::Instance())
            for (int32_t id : leaving) {
                Debug::Log("take ownership of group " + std::to_string(id));
                manager->TakeOwnership(id);
            }
    }
    MarkChanged();
}
