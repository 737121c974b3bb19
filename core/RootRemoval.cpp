// Root: removing items, joints, connections and seats.
#include <algorithm>
#include <utility>

#include "core/Block.h"
#include "core/ConnectedBodiesCollector.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/tools/GravityTool.h"
#include "core/RootHooks.h"
#include "core/bearings/Bearing.h"
#include "core/components/DriverSeat.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/components/PassengerSeat.h"
#include "core/connections/Connection.h"
#include "core/events/DeleteFromNetworkEventArgs.h"
#include "core/events/MultiBlockHitEventArgs.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Debug.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"

namespace {

// Runs its action once: when fired, or when the routine frame holding it goes away (an early end,
// a stop, the engine's reset).
class OnceGuard {
public:
    // An empty function is allowed, since Fire tests it before calling.
    explicit OnceGuard(std::function<void()> fn) : fn_(std::move(fn)) {}
    // A copy would hold the action as well and run it a second time.
    OnceGuard(const OnceGuard&) = delete;
    OnceGuard& operator=(const OnceGuard&) = delete;
    ~OnceGuard() { Fire(); }
    void Fire() {
        // The member is emptied before the call, so a nested Fire or the later destructor finds
        // nothing left to run.
        if (auto fn = std::exchange(fn_, nullptr)) fn();
    }

private:
    std::function<void()> fn_;
};

// The joint is a component of the hanging Root, while the Root of its connected body lists it in
// BearingJoints. Call this before destroying the joint, because the carrier is found through it.
// Without a connected body or a Root on it, nothing happens.
void RemoveJointFromCarrier(ConfigurableJoint& joint) {
    Rigidbody* body = joint.connectedBody();
    Root* carrier = body ? body->GetComponent<Root>() : nullptr;
    if (!carrier) return;
    std::erase_if(carrier->BearingJoints, [&](const Ref<ConfigurableJoint>& j) { return j.get() == &joint; });
}

// A Root without an online record passes. One with a record passes only if the GetGroup hook is
// installed and knows its group.
bool HasGroup(const Root& root) {
    const OnlinePlayRoot* online = root.OnlinePlayRoot.get();
    return !online || (OnlineHooks::GetGroup && OnlineHooks::GetGroup(online->GroupId).has_value());
}

// Every body joined to `body` goes into a new group owned by the owner of `root`'s group.
void RegroupJoinedBodies(const Root& root, Rigidbody& body) {
    const OnlinePlayRoot* online = root.OnlinePlayRoot.get();
    if (!online) return;
    const int32_t group = OnlineHooks::NextGroupId++;
    // Stays -1 when the old group can't be looked up, and SetOwner then receives that value.
    int32_t owner = -1;
    if (OnlineHooks::GetGroup)
        if (auto g = OnlineHooks::GetGroup(online->GroupId)) owner = g->OwnerActor;
    for (Rigidbody* joined : ConnectedBodiesCollector::CollectConnectedBodies(&body).Bodies) {
        // Joined bodies without a Root or without an online record are passed over and keep their
        // state.
        const Root* joinedRoot = joined->GetComponent<Root>();
        const OnlinePlayRoot* record = joinedRoot ? joinedRoot->OnlinePlayRoot.get() : nullptr;
        if (record && OnlineHooks::SetGroup) OnlineHooks::SetGroup(record->Id, group);
    }
    if (OnlineHooks::SetOwner) OnlineHooks::SetOwner(group, owner);
}

// Decides by item type first, then by a DriverSeat among the children, then by the device hook.
// PrepareMultiblockForRemoving tests this before its suspension branches, so an item accepted here
// never reaches them.
bool CutsLinksOnRemoval(const MultiBlock& item) {
    switch (item.ItemType) {
        case ItemType::Cannon: case ItemType::Controller: case ItemType::Pixel: case ItemType::FlashLights:
        case ItemType::LogicAnd: case ItemType::LogicOr: case ItemType::LogicXor: case ItemType::LogicNand:
        case ItemType::LogicNor: case ItemType::LogicNxor: case ItemType::Timer: case ItemType::SimpleModBlock:
        case ItemType::WheelModBlock: case ItemType::StrobeLights: case ItemType::TV: case ItemType::Camera:
        case ItemType::SpeechBlock: case ItemType::HoverEngine: case ItemType::Beacon: case ItemType::HeadLamp:
        case ItemType::PassengerSeat: case ItemType::PotatoGun: case ItemType::Shield: case ItemType::Mortar:
            return true;
        default:
            break;
    }
    if (item.GetComponentInChildren<DriverSeat>(true)) return true;
    return RootHooks::HasLinkedDevice && RootHooks::HasLinkedDevice(item);
}

// The order of arguments matters: a is the from side and b the to side. Without the hook the link
// stays.
void CutLink(Connection& a, Connection& b) {
    if (RootHooks::Disconnect) RootHooks::Disconnect(a, b);
}

// The local player leaves through the seat controller; any other occupant only has its character
// model detached. With no local actor number the occupant counts as remote.
void EjectDriver(DriverSeat& seat) {
    const auto local = OnlineHooks::LocalActorNumber ? OnlineHooks::LocalActorNumber() : std::nullopt;
    if (local && seat.ActorNumber == *local) {
        if (RootHooks::LeaveSeat) RootHooks::LeaveSeat();
    } else if (OnlineHooks::DetachCharacterModelFromDriverSeat) {
        OnlineHooks::DetachCharacterModelFromDriverSeat(seat);
    }
}

// Same choice as for a driver with the branches swapped, but a local passenger also triggers
// LeavePassSeat, after leaving the seat.
void EjectPassenger(PassengerSeat& seat) {
    const auto local = OnlineHooks::LocalActorNumber ? OnlineHooks::LocalActorNumber() : std::nullopt;
    if (!local || seat.ActorNumber != *local) {
        if (OnlineHooks::DetachCharacterModelFromPassengerSeat) OnlineHooks::DetachCharacterModelFromPassengerSeat(seat);
    } else {
        if (RootHooks::LeaveSeat) RootHooks::LeaveSeat();
        EventBus::DispatchEvent("LeavePassSeat");
    }
}

// Runs one whole deletion: checks, hiding the item, the cell pass in DeleteCellsRoutine,
// destroying the object, and the network event. Root and item are held as Refs because either may
// disappear while the routine is suspended, so they are looked up again after each wait.
Routine DeleteItemRoutine(Ref<Root> self, Ref<MultiBlock> itemRef, bool notify, std::vector<std::string> guids,
                          std::vector<int32_t> ids, std::vector<int32_t> groupIds, std::function<void()> onDone) {
    // Declared before the first check so that onDone also runs on every early exit below.
    OnceGuard done(std::move(onDone));
    Root* root = self.get();
    MultiBlock* item = itemRef.get();
    if (!root) co_return;
    if (item) root->ClearCachedHash(item);
    // A request made during another deletion is dropped, not queued, though onDone still runs.
    if (root->IsDeletingMultiblock()) {
        Debug::Log("DELETING ALREADY!!!");
        co_return;
    }
    if (!item) {
        Debug::Log("Gameobject already destroyed!");
        co_return;
    }
    if (root->OnlinePlayRoot && !HasGroup(*root)) {
        Debug::Log("Can't find the group of this root!");
        co_return;
    }

    // Set only after all checks have passed. DeleteCellsRoutine clears it at its end, so an exit
    // added between here and that call would block later deletions on a Root that is still alive.
    root->SetIsDeletingMultiblock(true);
    // Reset per deletion; the joint removals set it, and the gravity tool step at the end reads
    // it.
    root->BearingJointLost = false;
    root->MeshCombiner->RemoveMultiBlock(*item, true);
    std::vector<Point> cells;
    for (const auto& ref : item->Blocks) {
        // A Block left out of the grid names a cell another item may hold.
        if (const Block* block = ref.get(); block && block->IsInGrid()) cells.push_back(block->PointInRoot);
    }
    // The item vanishes from view now, while its object stays until the cell pass has finished
    // with its Blocks.
    for (Renderer* r : item->GetComponentsInChildren<Renderer>(true)) r->SetEnabled(false);
    // Copied now because the event needs the GUID after the item may have been destroyed.
    const std::string itemGuid = item->GUID.ToString();
    co_await WaitForNextFrame{};

    if (!self) co_return;
    self->DeletionFromPeer = !notify;
    // The wait covers the whole cell pass, including neighbour checks, so the split lists are read
    // only after it.
    co_await self->DeleteMultiblock(std::move(cells), std::move(guids), std::move(ids), std::move(groupIds));

    // The item may have been destroyed meanwhile, hence the fresh lookup.
    if (MultiBlock* still = itemRef.get()) Destroy(still->gameObject());
    if (notify) {
        DeleteFromNetworkEventArgs args;
        args.MultiblockGuid = itemGuid;
        // The split lists were cleared at the start of the cell pass, so they describe this
        // deletion alone. If the Root is gone, the event carries just the item's GUID.
        if (Root* r = self.get()) {
            args.RootGuids = r->SplitGuids;
            args.OnlineIds = r->SplitIds;
            args.GroupIds = r->SplitGroupIds;
        }
        EventBus::DispatchEvent("MultiblockDeleted", args);
    }
    // Fired here so the caller doesn't also wait for the fixed update below.
    done.Fire();
    if (!self || self->Matrix.empty()) co_return;
    co_await WaitForFixedUpdate{};
    // A held machine that lost a bearing joint came apart: the gravity tool keeps its largest piece.
    GravityTool* gravity = GravityTool::Instance();
    if (Root* r = self.get(); r && r->BearingJointLost && r->Rigidbody && gravity && gravity->IsLifted(r->Rigidbody.get()))
        gravity->SeparateControl();
}

// Empties the cells, removes the bearing joints of their Blocks and checks the surroundings for
// parts that came loose. Also clears the deletion flag, which it doesn't set itself.
Routine DeleteCellsRoutine(Ref<Root> self, std::vector<Point> cells, std::vector<std::string> guids,
                           std::vector<int32_t> ids, std::vector<int32_t> groupIds) {
    Root* root = self.get();
    if (!root) co_return;
    // The Pending lists take the caller's values, while the Split lists start empty for this run.
    root->PendingSplitGuids = std::move(guids);
    root->PendingSplitIds = std::move(ids);
    root->PendingSplitGroupIds = std::move(groupIds);
    root->SplitGuids.clear();
    root->SplitIds.clear();
    root->SplitGroupIds.clear();
    co_await WaitForNextFrame{};
    // The Root may have gone during the wait, so the raw pointer is fetched again.
    if (!(root = self.get())) co_return;

    std::vector<Ref<Block>> collected;
    for (const Point& cell : cells) {
        Block* block = root->Matrix.Get(cell);
        if (!block) {
            Debug::LogWarning("matrix doesnt contain point");
            continue;
        }
        collected.emplace_back(block);
    }
    // Counts Blocks found, not cells asked for: two cells with one of them empty still count as a
    // single Block.
    const bool many = collected.size() > 1;
    // All cells are emptied before the first neighbour check, so CheckNeighbour works on a Matrix
    // without the Blocks being removed.
    for (const auto& ref : collected) {
        Block* block = ref.get();
        Root* owner = block ? block->Root.get() : nullptr;
        if (!owner) owner = root;
        // A cell is cleared only if it still holds this very Block, in the Root the Block now
        // belongs to; another Block in that place survives.
        if (owner->Matrix.Get(block->PointInRoot) == block) owner->Matrix.Remove(block->PointInRoot);
    }

    for (const auto& ref : collected) {
        if (!self) co_return;
        Block* block = ref.get();
        if (!block) continue;
        self->DeleteBlockBearingJoints(*block);
        // This Root hangs by a bearing on the item being removed, so the joint on the Root itself
        // must go. The carrier forgets it first, while the connected body can still be read.
        if (block->MultiBlock && self->MultiblockAttachedToBearing == block->MultiBlock) {
            self->MultiblockAttachedToBearing = nullptr;
            if (ConfigurableJoint* holder = self->GetComponent<ConfigurableJoint>()) {
                RemoveJointFromCarrier(*holder);
                DestroyImmediate(holder);
                self->BearingJointLost = true;
                // Regrouping comes after the joint is destroyed, so bodies reached only through it
                // aren't collected.
                if (self->OnlinePlayRoot && self->Rigidbody) RegroupJoinedBodies(*self, *self->Rigidbody);
            }
        }
        // The shortcut applies to a lone Block whose removal IsRemovalSafe accepts. With several
        // Blocks the neighbours are checked regardless.
        if (!many && self->IsRemovalSafe(*block)) continue;
        const Point c = block->PointInRoot;
        const Point around[6] = {{c.X - 1, c.Y, c.Z}, {c.X + 1, c.Y, c.Z}, {c.X, c.Y - 1, c.Z},
                                 {c.X, c.Y + 1, c.Z}, {c.X, c.Y, c.Z - 1}, {c.X, c.Y, c.Z + 1}};
        for (const Point& n : around) {
            // Cells in the deleted set need no check. Removing (2,0,0) and (3,0,0) checks five
            // neighbours of the first, leaving out (3,0,0).
            if (std::find(cells.begin(), cells.end(), n) != cells.end()) continue;
            // Each check is awaited, so the Root can vanish between two neighbours as well as
            // between two Blocks.
            if (!self) co_return;
            co_await self->CheckNeighbour(n);
        }
    }

    if (!(root = self.get())) co_return;
    if (!root->Matrix.empty()) {
        root->RecalculateMass();
        // Follows RecalculateMass, and is skipped for a Root without a Rigidbody.
        if (root->Rigidbody) root->ResetCenterOfMass();
    } else if (!root->IsGround()) {
        // An emptied Root is taken off its carrier's list and out of its online group before it is
        // destroyed. The ground Root is exempt and stays even when empty.
        if (ConfigurableJoint* holder = root->GetComponent<ConfigurableJoint>()) RemoveJointFromCarrier(*holder);
        if (const OnlinePlayRoot* online = root->OnlinePlayRoot.get(); online && OnlineHooks::RemoveRootFromGroup)
            OnlineHooks::RemoveRootFromGroup(online->Id, online->GroupId);
        Destroy(root->gameObject());
    }
    // New Roots keep IsSeparating until all neighbour checks are over, then are released together.
    for (const auto& made : root->NewRoots)
        if (Root* r = made.get()) r->IsSeparating = false;
    // Lets the next deletion in. The early exits above are taken only when the Root is gone, so
    // they leave no live Root locked.
    root->SetIsDeletingMultiblock(false);
}

}  // namespace

// Wraps this and item in Refs so the routine can notice either one disappearing; a null item ends
// it early.
Routine Root::DeleteMultiblock(MultiBlock* item, bool notify, std::vector<std::string> splitGuids,
                               std::vector<int32_t> splitIds, std::vector<int32_t> splitGroupIds,
                               std::function<void()> onDone) {
    return DeleteItemRoutine(Ref<Root>(this), Ref<MultiBlock>(item), notify, std::move(splitGuids),
                             std::move(splitIds), std::move(splitGroupIds), std::move(onDone));
}

// Cell-level entry that skips the item checks, the deletion flag and the network event.
Routine Root::DeleteMultiblock(std::vector<Point> cells, std::vector<std::string> splitGuids,
                               std::vector<int32_t> splitIds, std::vector<int32_t> splitGroupIds) {
    return DeleteCellsRoutine(Ref<Root>(this), std::move(cells), std::move(splitGuids), std::move(splitIds),
                              std::move(splitGroupIds));
}

// Deletes at once, with no waits, neighbour checks or mass update. The item is destroyed on
// return, so the caller must not use the reference again.
void Root::DeleteMultiblockSimple(MultiBlock& item) {
    ClearCachedHash(&item);
    // Must come first, as it needs the item's connections, joints and bearings intact. With false,
    // a suspension's other half is not asked to go.
    PrepareMultiblockForRemoving(item, false);
    for (const auto& ref : item.Blocks)
        if (const Block* block = ref.get()) RemoveCellOf(*block);
    MeshCombiner->RemoveMultiBlock(item, true);
    DestroyImmediate(item.gameObject());
}

// Detaches the item from everything outside it before removal. One of three branches handles links
// and seats, a suspension, or its second base; the bearing loop at the end then runs for every
// item. The notify argument only decides whether a suspension's other half is deleted too.
void Root::PrepareMultiblockForRemoving(MultiBlock& item, bool notify) {
    if (CutsLinksOnRemoval(item)) {
        for (Connection* connection : item.GetComponentsInChildren<Connection>(true)) {
            if (connection->gameObject()->name() == "BearingConnection") continue;
            // Walks backwards because a cut may remove the entry: three links are visited as 2, 1,
            // 0, and an empty list ends the loop at once.
            for (size_t i = connection->OtherConnections.size(); i-- > 0;) {
                if (i >= connection->OtherConnections.size()) continue;  // a cut may shorten the list
                Connection* other = connection->OtherConnections[i].get();
                if (!other) continue;
                // The side holding the link as outgoing must be passed first. A pair that neither
                // side lists as outgoing is left as it is.
                if (connection->OutgoingContains(*other)) CutLink(*connection, *other);
                else if (other->OutgoingContains(*connection)) CutLink(*other, *connection);
            }
        }
        if (OnlineHooks::Online()) {
            if (item.ItemType == ItemType::PassengerSeat)
                if (PassengerSeat* seat = item.GetComponentInChildren<PassengerSeat>(true); seat && seat->IsBusy)
                    EjectPassenger(*seat);
            if (item.ItemType == ItemType::DriverSeat)
                if (DriverSeat* seat = item.GetComponentInChildren<DriverSeat>(true); seat && seat->IsBusy)
                    EjectDriver(*seat);
        }
    } else if (item.ItemType == ItemType::Suspension) {
        // The halves are unlinked before the event goes out; otherwise deleting the partner would
        // find this item again and request its deletion in turn.
        if (notify && RootHooks::SuspensionPartner)
            if (MultiBlock* second = RootHooks::SuspensionPartner(item, true)) {
                MultiBlockHitEventArgs args;
                args.MultiBlock = second;
                args.Announce = true;
                EventBus::DispatchEvent("DeleteMultiblock", args);
            }
        // The joint sits on the second part's Root, not under the item.
        if (ConfigurableJoint* joint = RootHooks::SuspensionJoint ? RootHooks::SuspensionJoint(item).joint : nullptr) {
            // The item's Root lists the joint and must drop it. The body beside the joint is read
            // now, since the joint is no longer there when Divide needs it.
            Root* carrier = item.Root.get();
            ::Rigidbody* carrierBody = joint->GetComponent<::Rigidbody>();
            if (carrier)
                std::erase_if(carrier->SuspensionJoints, [&](const Ref<ConfigurableJoint>& j) { return j.get() == joint; });
            DestroyImmediate(joint);
            if (OnlineHooks::Online() && carrierBody && OnlineHooks::Divide) OnlineHooks::Divide(*carrierBody);
        }
    } else if (item.ItemType == ItemType::SuspensionSecondBase) {
        if (notify && RootHooks::SuspensionPartner)
            if (MultiBlock* first = RootHooks::SuspensionPartner(item, true)) {
                MultiBlockHitEventArgs args;
                args.MultiBlock = first;
                args.Announce = true;
                EventBus::DispatchEvent("DeleteMultiblock", args);
            }
    }
    for (const auto& ref : item.Blocks) {
        const Block* block = ref.get();
        if (!block) continue;
        for (Bearing* bearing : block->GetListOfBearings()) {
            // Neutral bearings are skipped; for the others the Connection is looked up under the
            // bearing's parent, and only its first link is cut.
            if (bearing->IsNeutral) continue;
            GameObject* parent = bearing->transform()->parent() ? bearing->transform()->parent()->gameObject() : nullptr;
            Connection* c = parent ? parent->GetComponentInChildren<Connection>(true) : nullptr;
            if (c && !c->OtherConnections.empty())
                if (Connection* first = c->OtherConnections.front().get()) CutLink(*c, *first);
        }
    }
}

void Root::DeleteBlockBearingJoints(Block& block) {
    // Sides without a joint need no test here, since DeleteBearingJoint returns on null.
    for (const BlockSide side : {BlockSide::Back, BlockSide::Forward, BlockSide::Left, BlockSide::Right,
                                 BlockSide::Up, BlockSide::Bottom})
        DeleteBearingJoint(block.GetJointBySide(side));
}

// Releases both ends of a bearing: the hanging Root forgets its item and the carrier forgets the
// joint. All lookups through the joint must precede DestroyImmediate.
void Root::DeleteBearingJoint(ConfigurableJoint* joint) {
    if (!joint) return;
    Root* hanging = joint->GetComponent<Root>();
    if (hanging) hanging->MultiblockAttachedToBearing = nullptr;
    RemoveJointFromCarrier(*joint);
    ::Rigidbody* hangingBody = hanging ? hanging->Rigidbody.get() : nullptr;
    DestroyImmediate(joint);
    // Set on the Root running the deletion, which may be neither the hanging one nor the carrier.
    BearingJointLost = true;
    // Divide comes after the joint is destroyed and gets the body that hung on it.
    if (OnlinePlayRoot && hangingBody && OnlineHooks::Divide) OnlineHooks::Divide(*hangingBody);
}

// Unlike the item-level cut, this covers every Connection under the Root, whatever its name, and
// passes it as the from side without testing direction.
void Root::DisconnectAllConnections() {
    for (Connection* connection : GetComponentsInChildren<Connection>(true)) {
        for (size_t i = connection->OtherConnections.size(); i-- > 0;) {
            // One cut may drop several entries, leaving the index past the end; the walk then
            // continues further down.
            if (i >= connection->OtherConnections.size()) continue;
            if (Connection* other = connection->OtherConnections[i].get()) CutLink(*connection, *other);
        }
    }
}

// Works from the Root's seat lists and has no online test of its own, unlike the seat step in
// PrepareMultiblockForRemoving. Vanished and free seats are skipped.
void Root::EjectPlayersFromSeats() {
    for (const auto& ref : DriverSeats)
        if (DriverSeat* seat = ref.get(); seat && seat->IsBusy) EjectDriver(*seat);
    for (const auto& ref : PassengerSeats)
        if (PassengerSeat* seat = ref.get(); seat && seat->IsBusy) EjectPassenger(*seat);
}
