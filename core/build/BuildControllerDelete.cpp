// Build controller: deleting and the delete queue.
#include <algorithm>

#include "core/Block.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/RootHooks.h"
#include "core/bearings/Bearing.h"
#include "core/build/BuildController.h"
#include "core/build/BuildDeviceHooks.h"
#include "core/build/DelayedDeleteRequests.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/connections/Connection.h"
#include "core/events/BearingNetworkArgs.h"
#include "core/events/CannonShotEventArgs.h"
#include "core/events/DecorationEventArgs.h"
#include "core/events/DeleteFromNetworkEventArgs.h"
#include "core/events/ModBlockDeletedEventArgs.h"
#include "core/events/MultiBlockHitEventArgs.h"
#include "core/events/StringEventArgs.h"
#include "core/world/SoundsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"

namespace {

// Online: the item's group is present and loaded. Offline always.
bool GroupReady(const Root* root) {
    // Online, a null root, an unset GetGroup hook, an unknown group and a group still loading all
    // answer false, so a caller can pass whatever root it has and simply refuse on false.
    if (!OnlineHooks::Online()) return true;
    const OnlinePlayRoot* online = root ? root->OnlinePlayRoot.get() : nullptr;
    if (!online || !OnlineHooks::GetGroup) return false;
    const auto group = OnlineHooks::GetGroup(online->GroupId);
    return group && !group->Loading;
}

// A peer's or a mod's split lists: parallel, and every GUID text must parse.
bool ValidSplitLists(const DeleteFromNetworkEventArgs& args) {
    // Index i in the three lists describes one split-off root, so the lengths must agree: 2 GUIDs
    // with 2 online ids and 1 group id are dropped whole. Three empty lists pass, which is a
    // delete that names no new roots.
    if (args.RootGuids.size() != args.OnlineIds.size() || args.RootGuids.size() != args.GroupIds.size()) {
        Debug::LogWarning("delete from network dropped: split lists of unequal lengths");
        return false;
    }
    for (const std::string& text : args.RootGuids) {
        if (!SerializableGuid::FromString(text)) {
            Debug::LogWarning("delete from network dropped: bad root guid " + text);
            return false;
        }
    }
    return true;
}

// The search starts at the bearing's parent object, not at the bearing itself, so it has to run
// while the bearing still hangs in the hierarchy. A bearing without a parent has no connection to
// find.
Connection* BearingConnection(const Bearing& bearing) {
    const Transform* parent = bearing.transform()->parent();
    return parent ? parent->gameObject()->GetComponentInChildren<Connection>(true) : nullptr;
}

}  // namespace

// Reuses a DelayedDeleteRequests component that is already on this object and adds one only when
// there is none. Either way it gets the pointer back to this controller.
void BuildController::Awake() {
    DelayedDeleteRequests* drain = GetComponent<DelayedDeleteRequests>();
    if (!drain) drain = gameObject()->AddComponent<DelayedDeleteRequests>();
    drain->BuildController = this;
}

// Both calls append to listeners_, and OnDisable empties it, so enabling again starts from an
// empty list instead of adding a second set of handlers.
void BuildController::OnEnable() {
    AddDeleteListeners();
    AddBuildListeners();
}

void BuildController::OnDisable() { listeners_.clear(); }

// Every handler here turns its event into an item or a bearing and ends in DeleteMultiblock,
// QueueRequest or DeleteBearing. The network and mod handlers pass announce as false, while the
// local event carries its own flag.
void BuildController::AddDeleteListeners() {
    listeners_.push_back(EventBus::AddListener(
        "DeleteMultiblock",
        [this](const EventArgs& e) {
            if (const auto* args = e.As<MultiBlockHitEventArgs>())
                DeleteMultiblock(args->MultiBlock, args->Announce, {}, {}, {}, 0);
        },
        this));
    listeners_.push_back(EventBus::AddListener(
        "OnDeleteFromNetwork",
        [this](const EventArgs& e) {
            const auto* args = e.As<DeleteFromNetworkEventArgs>();
            if (!args || !ValidSplitLists(*args)) return;
            MultiblocksManager* registry = MultiblocksManager::Instance();
            MultiBlock* item = nullptr;
            // The text is parsed before the registry is asked, so a malformed GUID ends in the
            // same "not found" exit as an unknown one.
            if (registry && SerializableGuid::FromString(args->MultiblockGuid))
                item = registry->GetMultiBlock(args->MultiblockGuid);
            if (!item) {
                Debug::Log("mb not found!");
                return;
            }
            // One deletion runs at a time for network requests. A request that arrives meanwhile
            // is parked with its split lists and a try count of 0.
            if (IsDeleting) {
                QueueRequest({item, args->RootGuids, args->OnlineIds, args->GroupIds, false, 0});
                return;
            }
            DeleteMultiblock(item, false, args->RootGuids, args->OnlineIds, args->GroupIds, 0);
        },
        this));
    listeners_.push_back(EventBus::AddListener(
        "OnDeleteFromMod",
        [this](const EventArgs& e) {
            const auto* args = e.As<ModBlockDeletedEventArgs>();
            // A mod names a cell, not an item. The block in that cell leads to its item, and the
            // whole item is deleted, not just the one block.
            Block* block = args && args->Root ? args->Root->GetMatrix().Get(args->Point) : nullptr;
            MultiBlock* item = block ? block->MultiBlock.get() : nullptr;
            if (!item) {
                Debug::LogError("LUA ERROR: DELETE FROM MOD FAILED. no block in this point");
                return;
            }
            if (IsDeleting) QueueRequest({item, {}, {}, {}, false, 0});
            else DeleteMultiblock(item, false, {}, {}, {}, 0);
        },
        this));
    listeners_.push_back(EventBus::AddListener(
        "DeleteBearingFromNetwork",
        [this](const EventArgs& e) {
            const auto* args = e.As<BearingNetworkArgs>();
            if (!args) return;
            MultiblocksManager* registry = MultiblocksManager::Instance();
            MultiBlock* item = registry && SerializableGuid::FromString(args->MultiblockGuid)
                                   ? registry->GetMultiBlock(args->MultiblockGuid)
                                   : nullptr;
            // The side comes from a message and may hold a value outside the enumeration, so it is
            // compared as a number. For an item of 4 blocks, indices 0 to 3 and sides 0 to 5 pass;
            // index 4 leaves block null and ends in the message below.
            const int side = static_cast<int>(args->Side);
            const bool inRange = item && args->BlockIndex >= 0 &&
                                 args->BlockIndex < static_cast<int32_t>(item->Blocks.size()) && side >= 0 && side <= 5;
            Block* block = inRange ? item->Blocks[static_cast<size_t>(args->BlockIndex)].get() : nullptr;
            GameObject* holder = block ? block->GetBearingBySide(args->Side) : nullptr;
            Bearing* bearing = holder ? holder->GetComponentInChildren<Bearing>(true) : nullptr;
            if (!bearing) {
                Debug::Log("failed to delete bearing from network. not found");
                return;
            }
            // This goes straight to DeleteBearing, so the BearingDeleted event that
            // DeleteByHitInfo raises is not dispatched for a removal that came from the network.
            DeleteBearing(*bearing);
        },
        this));
}

void BuildController::DeleteFixedCommon(const Transform* origin, float range, float force) {
    if (!origin) return;
    const int mask = LayerMask::GetMask({"Default", "Bearing", "PaintTrigger", "Shield", "NoCollision"});
    RaycastHit hit;
    if (!Physics::Raycast(origin->position(), origin->forward(), hit, range, mask)) return;
    // The hit is stored, not the ray. A request handled later therefore concerns what was aimed at
    // now, even if the origin has turned away since. The logged size is taken before the push, so
    // the first request logs 0.
    if (IsDeleting) {
        Debug::Log("added delete requests " + std::to_string(DeleteByHitInfoRequests.size()));
        DeleteByHitInfoRequests.push_back({origin->forward(), force, hit, 0});
        return;
    }
    DeleteByHitInfo(hit, origin->forward(), force, 0);
}

// The cases are tried in a fixed order: bearing, shield bubble, item or its proxy, decoration. The
// first match returns, so an object that fits two cases is treated as the earlier one.
void BuildController::DeleteByHitInfo(const RaycastHit& hit, const Vector3& direction, float force, int) {
    GameObject* go = hit.gameObject();
    if (!go) return;
    if (Bearing* bearing = go->GetComponent<Bearing>()) {
        Block* block = bearing->ParentBlock.get();
        MultiBlock* item = block ? block->MultiBlock.get() : nullptr;
        // Offline this passes even without a block. Online a bearing with no block or root is
        // refused, silently.
        if (!GroupReady(block ? block->Root.get() : nullptr)) return;
        BearingNetworkArgs args;
        if (item) args.MultiblockGuid = item->GUID.ToString();
        args.Side = bearing->Side;
        args.BlockIndex = block ? block->Index : 0;
        // The event goes out before DeleteBearing, while the bearing, its block and its joint are
        // still in place for the listeners.
        EventBus::DispatchEvent("BearingDeleted", args);
        DeleteBearing(*bearing);
        return;
    }
    // A shown shield's bubble stops the ray: it only glows. Asked before the item, since the bubble's
    // collider names the shield's item as its own.
    if (Component* bubble = BuildDeviceHooks::FindOn(go, BuildDevice::ShieldEffect)) {
        if (BuildDeviceHooks::ShowShieldHit) BuildDeviceHooks::ShowShieldHit(*bubble, hit.point, 1.0f);
        return;
    }
    MultiBlock* item = go->GetComponent<MultiBlock>();
    if (!item)
        if (const MultiBlockProxy* proxy = go->GetComponent<MultiBlockProxy>()) item = proxy->MultiBlock.get();
    if (item) {
        // The root is held in a Ref before the delete, because item must not be read afterwards.
        // The push below asks the Ref again and is skipped when there is no root or body.
        const Ref<Root> root = item->Root;
        DeleteMultiblock(item, true, {}, {}, {}, 0);
        // The shot's direction itself, unscaled: the force only switches the push on.
        if (force > 0)
            if (Rigidbody* body = root ? root->Rigidbody.get() : nullptr) body->AddForceAtPosition(direction, hit.point);
        return;
    }
    if (const DecorationProxy* proxy = go->GetComponent<DecorationProxy>()) {
        Decoration* decoration = proxy->Decoration.get();
        if (!decoration) return;
        MultiBlock* carrier = decoration->MultiBlock.get();
        // Unlike the bearing case, the refusal is shown to the player. Online, a decoration
        // without a carrier item counts as not loaded, because GroupReady gets a null root.
        if (OnlineHooks::Online() && !GroupReady(carrier ? carrier->Root.get() : nullptr)) {
            StringEventArgs refusal;
            refusal.Text = "Can't delete until object is loaded";
            EventBus::DispatchEvent("NewErrorMessage", refusal);
            return;
        }
        // The leading :: names the type, since AudioSource alone means the controller's member
        // inside this class.
        if (decoration->DeleteSound)
            if (::AudioSource* audio = AudioSource.get()) audio->PlayOneShot(decoration->DeleteSound);
        DecorationEventArgs args;
        if (carrier) args.MultiblockGuid = carrier->GUID.ToString();
        args.DecorationGuid = decoration->GUID.ToString();
        args.ItemType = decoration->ItemType;
        // The GUIDs and kind are copied into the event and sent before BeforeDestroy and Destroy
        // touch the decoration.
        EventBus::DispatchEvent("DecorationRemoved", args);
        decoration->BeforeDestroy();
        Destroy(decoration->gameObject());
        return;
    }
    Debug::Log("what to delete? " + go->name());
}

void BuildController::DeleteBearing(Bearing& bearing) {
    Block* block = bearing.ParentBlock.get();
    if (block)
        if (MultiBlock* item = block->MultiBlock.get()) item->ClearCachedHash();
    // A neutral bearing skips the disconnect. Otherwise only the first partner is disconnected,
    // and this comes before Destroy because the connection is found through the bearing's parent.
    if (!bearing.IsNeutral)
        if (Connection* c = BearingConnection(bearing); c && !c->OtherConnections.empty())
            if (Connection* partner = c->OtherConnections.front().get(); partner && RootHooks::Disconnect)
                RootHooks::Disconnect(*c, *partner);
    if (block)
        if (ConfigurableJoint* joint = block->GetJointBySide(bearing.Side)) {
            // The block's slot is emptied before the root deletes the joint, so the block never
            // points at a joint that is gone.
            block->SetJointBySide(bearing.Side, nullptr);
            if (Root* root = block->Root.get()) root->DeleteBearingJoint(joint);
        }
    // When RootObject is set, the bearing is only a part of it and the whole object goes;
    // otherwise the bearing's own object is destroyed.
    GameObject* top = bearing.RootObject ? bearing.RootObject.get() : bearing.gameObject();
    Destroy(top);
}

// Requests are matched by item alone; announce, the split lists and the try count play no part.
bool BuildController::AlreadyQueued(const MultiBlock* item) const {
    return std::any_of(DeleteMultiblockRequests.begin(), DeleteMultiblockRequests.end(),
                       [&](const DeleteRequest& r) { return r.MultiBlock.get() == item; });
}

// The first request for an item wins. A later one is dropped together with its split lists and its
// announce flag.
void BuildController::QueueRequest(DeleteRequest request) {
    // One waiting request per item keeps the queue bounded by the items that exist.
    if (AlreadyQueued(request.MultiBlock.get())) return;
    DeleteMultiblockRequests.push_back(std::move(request));
}

void BuildController::DeleteMultiblock(MultiBlock* item, bool announce, std::vector<std::string> newRootGuids,
                                       std::vector<int32_t> newRootIds, std::vector<int32_t> newGroupIds, int tries) {
    if (!item) return;
    Root* root = item->Root.get();
    // An announced delete is dropped here, not queued, while the root's mesh combiner is loading.
    // One that is not announced goes on to the busy check.
    if (announce && root && root->MeshCombiner->Loading) return;
    if (root && root->IsBusy()) {
        Debug::Log("the root is busy");
        // The stored count is tries + 1, which ends the retries: with a limit of 3, requests
        // holding 0, 1 and 2 are queued again as 1, 2 and 3, and one holding 3 is dropped. A full
        // queue or a waiting request for the same item drops it too.
        if (DeleteMultiblockRequests.size() < DeleteRequestsQueueLimit && tries < RequestTriesLimit &&
            !AlreadyQueued(item)) {
            Debug::Log("put delete request in queue");
            DeleteMultiblockRequests.push_back({item, std::move(newRootGuids), std::move(newRootIds),
                                                std::move(newGroupIds), announce, tries + 1});
        }
        return;
    }
    if (root) root->ClearCachedHash(true);
    // Effect and sound read the item's transform, so they come before
    // PrepareMultiblockForRemoving, after which the item may no longer exist.
    if (GameObject* effect = item->EffectTemplate.get())
        Instantiate(effect, item->transform()->position(), item->transform()->rotation());
    if (item->DeleteSound) SoundsManager::Play(item->DeleteSound, item->transform()->position(), 1.0f);
    // Preparing can remove the item or change its root, so both are read again through the Ref.
    // The old pointers must not be used past this call.
    const Ref<MultiBlock> itemRef(item);
    Root::PrepareMultiblockForRemoving(*item, announce);
    item = itemRef.get();
    root = item ? item->Root.get() : nullptr;
    if (!root || !item) {
        Debug::Log("root or multiblock null");
        return;
    }
    // The flag goes up before the coroutine starts. Were it set afterwards, a callback that had
    // already run would be overwritten, and later requests would be queued behind a deletion that
    // had ended.
    IsDeleting = true;
    // The callback holds a Ref instead of this, so it does nothing if the controller is gone when
    // the deletion ends.
    const Ref<BuildController> self(this);
    EventBus::Instance()->StartCoroutine(root->DeleteMultiblock(
        item, announce, std::move(newRootGuids), std::move(newRootIds), std::move(newGroupIds), [self] {
            if (BuildController* controller = self.get()) controller->IsDeleting = false;
        }));
}
