// Root: connectivity check and splitting.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "core/Block.h"
#include "core/ConnectedBodiesCollector.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/RootHooks.h"
#include "core/tools/GravityTool.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/components/TransformHack.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"

namespace {

// Never more than the real number of steps when each step moves one cell along one axis, which
// makes it usable as the search's estimate.
int Manhattan(const Point& a, const Point& b) {
    return std::abs(b.X - a.X) + std::abs(b.Y - a.Y) + std::abs(b.Z - a.Z);
}

// An open cell of ConnectedByLocalSearch. For a target at (2,1,0), the start (0,0,0) scores 3 + 0
// and its neighbour (1,0,0) scores 2 + 1, so a step in the right direction keeps the score level.
struct SearchNode {
    Point Cell;
    int Heuristic = 0;
    int Steps = 0;
    int Score() const { return Heuristic + Steps; }
};

// Whether the Root's second base (a component somewhere on an item) belongs to `item`.
bool IsRootsSecondBase(const Root& root, const MultiBlock& item) {
    // The cheap kind test spares most items the cast and the walk up the parents.
    if (item.ItemType != ItemType::SuspensionSecondBase) return false;
    const auto* base = dynamic_cast<const Component*>(root.SuspensionSecondBase.object());
    return base && base->GetComponentInParent<MultiBlock>(true) == &item;
}

// Moves the cells of the last flood fill into a new Root over several frames. Either Root can be
// destroyed during a wait, so both are held by Ref and fetched again after it.
Routine SplitOffRoutine(Ref<Root> self) {
    Root* old = self.get();
    if (!old) co_return;
    GameObject* object = GameObject::Create("object");
    Root* made = object->AddComponent<Root>();
    Ref<Root> madeRef(made);
    // Set before the events below, so their handlers can tell this Root is still being filled.
    made->IsSeparating = true;
    old->NewRoots.emplace_back(made);

    const bool fromPeer = old->DeletionFromPeer;
    int32_t onlineId = 0;
    int32_t groupId = 0;
    // A split caused by a peer takes its identity from the front of the pending lists, one entry
    // per split, so pieces must be split off in the order the entries were queued. A missing id
    // stays 0.
    if (fromPeer && !old->PendingSplitGuids.empty()) {
        if (auto guid = SerializableGuid::FromString(old->PendingSplitGuids.front())) made->GUID = *guid;
        old->PendingSplitGuids.erase(old->PendingSplitGuids.begin());
        if (!old->PendingSplitIds.empty()) {
            onlineId = old->PendingSplitIds.front();
            old->PendingSplitIds.erase(old->PendingSplitIds.begin());
        }
        if (!old->PendingSplitGroupIds.empty()) {
            groupId = old->PendingSplitGroupIds.front();
            old->PendingSplitGroupIds.erase(old->PendingSplitGroupIds.begin());
        }
    } else if (!fromPeer) {
        made->GUID = Guid::NewGuid();
    }

    RootEventArgs registered;
    registered.Root = made;
    EventBus::DispatchEvent("RegisterRoot", registered);

    // Stays -1 without an online record, without the hook, or when the group is not found.
    int32_t owner = -1;
    if (const OnlinePlayRoot* online = old->OnlinePlayRoot.get()) {
        // A local split draws a new group id, while a peer's split keeps the id it was given.
        if (!fromPeer) groupId = OnlineHooks::NextGroupId++;
        if (OnlineHooks::GetGroup)
            if (auto g = OnlineHooks::GetGroup(online->GroupId)) owner = g->OwnerActor;
    }

    NewRootCreatedEventArgs created;
    created.RootObject = object;
    created.OnlineId = onlineId;
    created.FromNetwork = fromPeer;
    created.OwnerActor = owner;
    created.GroupId = groupId;
    EventBus::DispatchEvent("OnNewRootCreated", created);
    // The handlers may have destroyed the old Root, so it is looked up again before use.
    if (!(old = self.get()) || !made) co_return;

    // Adds one entry to each of the three lists, with 0 where there is no online record, so equal
    // indices describe the same piece.
    if (!fromPeer) {
        old->SplitGuids.push_back(made->GUID.ToString());
        const OnlinePlayRoot* record = made->OnlinePlayRoot.get();
        old->SplitIds.push_back(record ? record->Id : 0);
        old->SplitGroupIds.push_back(record ? record->GroupId : 0);
    }

    // Must come before any item moves in, since a chunk copies this transform when it is made.
    made->MeshCombiner->RootTransform = made->transform();
    auto* body = object->AddComponent<Rigidbody>();
    made->Rigidbody = body;
    // Physics must not move the piece while it is filled over several frames.
    body->SetIsKinematic(true);
    Debug::Log("newRigid.isKinematic True");
    // With the same pose as the old Root, a cell's coordinates mean the same place in both.
    object->transform()->SetPositionAndRotation(old->transform()->position(), old->transform()->rotation());
    if (!made->TransformHack) {
        GameObject* companion = GameObject::Create("TransformHack-" + made->GUID.ToString());
        auto* hack = companion->AddComponent<TransformHack>();
        hack->Target = body;
        made->TransformHack = hack;
    }

    // Set order; a moved item takes all its cells, so later cells of it are no longer in the grid.
    const std::vector<Point> cells(old->FloodCells.begin(), old->FloodCells.end());
    int handled = 1;  // two cells in the first frame, three in every later one
    // The cells are a copy because another check may reset FloodCells during one of the waits.
    for (const Point& cell : cells) {
        if (!(old = self.get())) co_return;
        Block* block = old->Matrix.Get(cell);
        if (!block) continue;
        Root* target = madeRef.get();
        if (!target) break;
        if (MultiBlock* item = block->MultiBlock.get()) old->MoveMultiblockTo(*item, *target);
        else old->Matrix.Remove(cell);  // a cell without item cannot move; it must not stay behind either
        // Cells skipped above do not count, so a large item that empties many cells at once uses
        // up one step.
        if (++handled % 3 == 0) co_await WaitForNextFrame{};
    }

    Root* target = madeRef.get();
    if (!target) co_return;
    if (Rigidbody* b = target->Rigidbody.get()) {
        b->SetIsKinematic(false);
        // It moves on as the part of the old body it was: that body's velocity at its place, not the
        // jump of its own placing (a kinematic body's teleport reads as speed).
        const Root* source = self.get();
        const Rigidbody* was = source ? source->Rigidbody.get() : nullptr;
        // A kinematic old body counts as at rest, and the piece then starts with zero velocity.
        const bool moving = was && !was->isKinematic();
        // So do the parts hanging on it (wheels on its bearings): while it was filled, kinematic, each
        // shift of its centre of mass jerked them through their joints.
        for (Rigidbody* part : ConnectedBodiesCollector::CollectConnectedBodies(b).Bodies) {
            // The velocity at a point includes the spin: with the old body turning at 2 radians
            // per second, a part 3 units from the axis gets 6 units per second on top of the
            // body's own motion.
            part->SetVelocity(moving ? was->GetPointVelocity(part->worldCenterOfMass()) : Vector3::zero);
            part->SetAngularVelocity(moving ? was->angularVelocity() : Vector3::zero);
        }
    }
    Debug::Log("newRigid.isKinematic False");
    if (!(old = self.get())) co_return;
    if (old->Rigidbody) old->ResetCenterOfMass();

    // Whatever hangs on the new piece by joints joins its group; bodies without a Root or an
    // online record are passed over. The owner is set once, for the whole group.
    if (old->OnlinePlayRoot && target->OnlinePlayRoot && target->Rigidbody) {
        for (Rigidbody* joined : ConnectedBodiesCollector::CollectConnectedBodies(target->Rigidbody.get()).Bodies) {
            const Root* joinedRoot = joined->GetComponent<Root>();
            const OnlinePlayRoot* record = joinedRoot ? joinedRoot->OnlinePlayRoot.get() : nullptr;
            if (record && OnlineHooks::SetGroup) OnlineHooks::SetGroup(record->Id, groupId);
        }
        if (OnlineHooks::SetOwner) OnlineHooks::SetOwner(groupId, owner);
    }

    // A kinematic body need not be held (a kinematic Root of the scene): only the gravity tool's own
    // bodies hand their split-off pieces to it.
    GravityTool* gravity = GravityTool::Instance();
    if (const Rigidbody* oldBody = old->Rigidbody.get();
        oldBody && oldBody->isKinematic() && gravity && gravity->IsLifted(oldBody)) {
        // Online, the piece goes to the tool only where the old Root is this player's own.
        if (OnlineHooks::Online()) {
            const OnlinePlayRoot* online = old->OnlinePlayRoot.get();
            if (!online || !online->IsMine()) co_return;
        }
        if (target->Rigidbody) gravity->TrackRigidbody(*target->Rigidbody);
        gravity->SeparateControl();
    }
}

// Decides whether the part of the Root around this cell has come loose, and splits it off if so.
// The flood fields are shared by all checks of the Root, so no wait may come between ResetFlood
// and reading them.
Routine CheckNeighbourRoutine(Ref<Root> self, Point cell) {
    co_await WaitForNextFrame{};
    Root* root = self.get();
    // During the wait the Root may have died or the cell may have been emptied or moved to another
    // Root.
    if (!root || !root->Matrix.contains(cell)) co_return;
    root->ResetFlood();
    root->FloodFill(cell);
    // A ground Root keeps whatever still reaches a grounded block, whatever its size; the rest
    // goes.
    if (root->IsGround()) {
        if (root->FloodReachedGround) co_return;
        co_await root->SplitOff();
        co_return;
    }
    // The flood covered the whole grid, so nothing is loose. With 10 cells, a flood of 10 ends
    // here and a flood of 4 goes on.
    if (root->FloodCells.size() >= root->Matrix.size()) co_return;
    // The part that holds the bearing's item or the second base stays with this Root, so it is not
    // the one to split off.
    if (root->MultiblockAttachedToBearing && root->FloodReachedBearingItem) co_return;
    if (root->SuspensionSecondBase.object() && root->FloodReachedSecondBase) co_return;
    co_await root->SplitOff();
}

}  // namespace

// Turns each connecting side of the block from its own axes through world space into the Root's
// axes, so a rotated block reports the right cells. The cells may be empty, and the neighbour's
// own connection flags are not looked at; callers check Matrix.
std::vector<Point> Root::ConnectedNeighbours(const Block& block) const {
    std::vector<Point> out;
    const Transform* own = block.transform();
    const Transform* frame = transform();
    const std::pair<BlockSide, bool> faces[6] = {
        {BlockSide::Forward, block.ConnectsForward}, {BlockSide::Back, block.ConnectsBack},
        {BlockSide::Up, block.ConnectsUp},           {BlockSide::Bottom, block.ConnectsDown},
        {BlockSide::Right, block.ConnectsRight},     {BlockSide::Left, block.ConnectsLeft}};
    for (const auto& [side, connects] : faces) {
        if (!connects) continue;
        const Vector3 d = frame->InverseTransformDirection(own->TransformDirection(Block::GetSideDirection(side)));
        out.push_back(NeighbourPoint(block.PointInRoot, d));
    }
    return out;
}

// Best-first search for a path of connected cells. False means no path was found within
// kSearchLimit cells, which does not prove that there is none.
bool Root::ConnectedByLocalSearch(const Point& from, const Point& to) const {
    std::vector<SearchNode> open{{from, Manhattan(from, to), 0}};
    std::set<Point> closed;
    while (!open.empty()) {
        size_t best = 0;
        for (size_t i = 1; i < open.size(); ++i)
            if (open[i].Score() < open[best].Score()) best = i;
        const SearchNode current = open[best];
        closed.insert(current.Cell);
        // Keeps the cost small on large Roots, where a detour could lead through a great many
        // cells.
        if (static_cast<int>(closed.size()) > kSearchLimit) return false;
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
        if (current.Cell == to) return true;
        const Block* block = Matrix.Get(current.Cell);
        if (!block) continue;
        for (const Point& n : ConnectedNeighbours(*block)) {
            if (!Matrix.contains(n) || closed.contains(n)) continue;
            const auto it = std::find_if(open.begin(), open.end(), [&](const SearchNode& o) { return o.Cell == n; });
            const SearchNode next{n, Manhattan(n, to), current.Steps + 1};
            if (it == open.end()) open.push_back(next);
            else if (it->Steps > next.Steps) *it = next;
        }
    }
    return false;
}

// A quick test that can spare the full flood fill; false only means that the caller cannot rely on
// it. The search does not leave out the block's own cell, so that cell must already be out of
// Matrix, or paths would run through it.
bool Root::IsRemovalSafe(const Block& block) const {
    if (block.IsGrounded) return false;
    std::vector<Point> around;
    for (const Point& n : ConnectedNeighbours(block))
        if (Matrix.contains(n)) around.push_back(n);
    if (around.size() <= 1) return true;
    // Linking each neighbour to the next is enough: for A, B, C and D, three searches (A-B, B-C,
    // C-D) stand for all six pairs.
    for (size_t i = 0; i + 1 < around.size(); ++i)
        if (!ConnectedByLocalSearch(around[i], around[i + 1])) return false;
    return true;
}

Routine Root::CheckNeighbour(Point cell) { return CheckNeighbourRoutine(Ref<Root>(this), cell); }

Routine Root::SplitOff() { return SplitOffRoutine(Ref<Root>(this)); }

// Must run before each FloodFill, which adds to these fields and takes cells already in FloodCells
// as visited.
void Root::ResetFlood() {
    FloodCells.clear();
    FloodReachedBearingItem = false;
    FloodReachedGround = false;
    FloodReachedSecondBase = false;
}

// Collects the cells reachable from start and notes whether they include ground, the bearing's
// item or the second base. The stack is explicit so that a long structure cannot exhaust the call
// stack; a start without a block leaves the flood empty.
void Root::FloodFill(Point start) {
    std::vector<Point> stack{start};
    while (!stack.empty()) {
        const Point cell = stack.back();
        stack.pop_back();
        const Block* block = Matrix.Get(cell);
        // Neighbours are pushed unchecked, so empty cells and repeats are dropped here; this is
        // also what ends the loop on rings of blocks.
        if (!block || FloodCells.contains(cell)) continue;
        FloodCells.insert(cell);
        if (block->IsGrounded) FloodReachedGround = true;
        if (const MultiBlock* item = block->MultiBlock.get()) {
            if (MultiblockAttachedToBearing == item) FloodReachedBearingItem = true;
            if (IsRootsSecondBase(*this, *item)) FloodReachedSecondBase = true;
        }
        for (const Point& n : ConnectedNeighbours(*block)) stack.push_back(n);
    }
}
