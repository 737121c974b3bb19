/*
 * Implements a Root's grid, mass, joint hand-over and lifetime. World positions become cells
 * through CalculatePoint, Put records the Blocks in Matrix, and the mesh chunks, seat lists and
 * hash flags are then updated to match. Mass follows from the number of occupied cells, so code
 * that changes the grid has to recompute it, either through the Block overload of Put or through
 * RecalculateMass. MoveMultiblockTo carries an item with its cells, seats and joints from one Root
 * to another. Awake gives the mesh combiner its back pointers, and Start adds the bus
 * subscriptions that OnDestroy drops.
 */
#include "core/Root.h"

#include <cmath>
#include <unordered_set>

#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/RootChunkMap.h"
#include "core/RootHooks.h"
#include "core/TutorialHooks.h"
#include "core/bearings/Bearing.h"
#include "core/bearings/JointData.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "core/components/TransformHack.h"
#include "core/events/CenterOfMassChangedArgs.h"
#include "core/events/MenuToggleEventArgs.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"

namespace {

// Settles the body's centre of mass after a change: the physics engine recomputes it from the
// colliders a few steps later. Runs on the bus's object so it survives the Root's own routines.
Routine CenterOfMassRoutine(Ref<Rigidbody> body, std::string rootId) {
    co_await WaitForSeconds{0.2f};
    co_await WaitForFixedUpdate{};
    co_await WaitForFixedUpdate{};
    // The body can disappear during any wait, so it is tested again after each group of waits
    // before being used.
    if (!body) co_return;
    body->ResetCenterOfMass();
    co_await WaitForFixedUpdate{};
    if (!body) co_return;
    CenterOfMassChangedArgs args;
    args.RootId = rootId;
    args.CenterOfMass = body->centerOfMass();
    EventBus::DispatchEvent("CenterOfMassChanged", args);
}

// The seed is fixed, so the same sequence of calls draws the same sequence of picks in each run.
Random& MassRandom() {
    static Random random(20240611);
    return random;
}

// Removes the first match from one list and appends the value to the other. The append happens
// even when no match was found, so the target ends up holding it either way.
template <class T>
void MoveRef(std::vector<Ref<T>>& from, std::vector<Ref<T>>& to, T* value) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == value) {
            from.erase(it);
            break;
        }
    }
    to.emplace_back(value);
}

}  // namespace

Root::Root() : MeshCombiner(std::make_unique<RootChunkMap>()) {}
Root::~Root() = default;

bool Root::IsGround() const { return gameObject() && gameObject()->CompareTag("Terrain"); }

// Gives the centre of a cell: (3, -1, 0) becomes (1.75, -0.25, 0.25). CalculatePoint maps that
// back to the same cell, since floor(3.5) = 3 and floor(-0.5) = -1.
Vector3 Root::LocalPositionFromPoint(const Point& c) {
    return {c.X * 0.5f + 0.25f, c.Y * 0.5f + 0.25f, c.Z * 0.5f + 0.25f};
}

Point Root::CalculatePoint(const Transform& frame, const Vector3& worldPosition) {
    const Vector3 local = frame.InverseTransformPoint(worldPosition);
    // Floor, not truncation, keeps cells equally wide across zero: local x = -0.1 gives -0.2 and
    // so cell -1, where truncation would give 0.
    return {Mathf::FloorToInt(local.x * 2.0f), Mathf::FloorToInt(local.y * 2.0f), Mathf::FloorToInt(local.z * 2.0f)};
}

Point Root::PointOfTransform(const Transform& t) const { return CalculatePoint(*transform(), t.position()); }

// Rounding absorbs the small errors of a rotated direction: 4 + 0.999 gives 5, where truncation
// would stay at 4.
Point Root::NeighbourPoint(const Point& c, const Vector3& d) {
    return {Mathf::RoundToInt(static_cast<float>(c.X) + d.x), Mathf::RoundToInt(static_cast<float>(c.Y) + d.y),
            Mathf::RoundToInt(static_cast<float>(c.Z) + d.z)};
}

Block* Root::GetBlockFromMultiBlock(const Vector3& hitPosition, const Vector3& hitNormal) const {
    // A hit lies on the border of two cells. For a +x face at local x = 0.5 on an unrotated Root,
    // stepping back gives 0.45 and cell 0; the bare hit point would give cell 1, the neighbour in
    // front of the face.
    const Point cell = CalculatePoint(*transform(), hitPosition - hitNormal * 0.05f);
    Block* block = Matrix.Get(cell);
    if (block && !block->IsNormalBlocked(hitNormal)) return block;
    return nullptr;
}

std::vector<MultiBlock*> Root::GetMultiBlocks() const {
    std::vector<MultiBlock*> out;
    std::unordered_set<const MultiBlock*> seen;  // GUIDs are unique per item, so identity serves
    Matrix.ForEach([&](const Point&, Block* block) {
        if (!block) return;
        MultiBlock* item = block->MultiBlock.get();
        if (item && seen.insert(item).second) out.push_back(item);
    });
    return out;
}

// Works in two passes so that a refusal leaves the grid untouched: the first finds each Block's
// cell and checks it against Matrix, the second adds them. After false the item's object has been
// destroyed and the caller must not use it. The mass is not updated here; PutAndRecalculateMass
// does that.
bool Root::Put(MultiBlock& item, bool rebuildMesh) {
    std::vector<Point> cells;
    cells.reserve(item.Blocks.size());
    for (const auto& ref : item.Blocks) {
        Block* block = ref.get();
        const Point cell = block ? PointOfTransform(*block->transform()) : Point();
        if (block && Matrix.contains(cell)) {
            DestroyImmediate(item.gameObject());
            Debug::Log("destroy instead of put");
            return false;
        }
        // A missing Block still gets a placeholder entry, so cells[i] keeps matching
        // item.Blocks[i] in the second pass.
        cells.push_back(cell);
    }
    const bool tutorial = TutorialHooks::Runs();
    for (size_t i = 0; i < item.Blocks.size(); ++i) {
        Block* block = item.Blocks[i].get();
        if (!block) continue;
        if (!Matrix.Add(cells[i], block)) {
            // Two Blocks of one item in one cell: this one stays out of the grid, and so must never
            // claim that cell later.
            item.gameObject()->SetName(item.gameObject()->name() + "x");
            Debug::LogWarning("equal points in one multiblock? o_O " + item.gameObject()->name());
            block->SetInGrid(false);
            continue;
        }
        if (tutorial) TutorialHooks::PutBlockToRoot(*this, cells[i]);
        block->PointInRoot = cells[i];
        block->SetInGrid(true);
    }
    MeshCombiner->AddMultiBlock(item, rebuildMesh);
    if (item.ItemType == ItemType::PassengerSeat) {
        if (auto* seat = item.GetComponentInChildren<PassengerSeat>(true)) PassengerSeats.emplace_back(seat);
    } else if (item.ItemType == ItemType::DriverSeat) {
        if (auto* seat = item.GetComponentInChildren<DriverSeat>(true)) DriverSeats.emplace_back(seat);
    }
    ClearCachedHash(&item);
    return true;
}

// If the cell is taken, the Block's stored cell, its grid flag and the mass all stay as they were.
void Root::Put(Block& block, const Point& cell) {
    if (!Matrix.Add(cell, &block)) {
        Debug::LogError("Root::Put: cell " + cell.ToString() + " is taken");
        return;
    }
    block.PointInRoot = cell;
    block.SetInGrid(true);
    RecalculateMass();
}

bool Root::RemoveCellOf(const Block& block) {
    // PointInRoot alone is no proof of ownership, because a Block kept out of the grid may share a
    // cell with another one. The Block's own grid flag and the mass are left for the caller.
    if (!block.IsInGrid() || Matrix.Get(block.PointInRoot) != &block) return false;
    return Matrix.Remove(block.PointInRoot);
}

void Root::AttachJointToBody(ConfigurableJoint& joint, ::Rigidbody* body) {
    if (!body) {
        joint.SetConnectedBody(nullptr);
        return;
    }
    // The joint sits on the object of the hanging Root, whose pose is saved in the body's local
    // frame. With the body turned 30 degrees and the hanging Root 90 degrees about the same axis,
    // RelativeRotation is 60 degrees.
    if (Root* hanging = joint.GetComponent<Root>()) {
        joint.SetConnectedAnchor(hanging->SavedAnchor);
        hanging->RelativePosition = body->transform()->InverseTransformPoint(hanging->transform()->position());
        hanging->RelativeRotation = Quaternion::Inverse(body->transform()->rotation()) * hanging->transform()->rotation();
    }
    joint.SetConnectedBody(body);
}

// Hands the item over in stages: parent and Root pointer, mesh chunks, hashes, the seat or
// suspension lists, then each Block with its bearings. The collider is switched off while parent,
// meshes and hashes change. Blocks keep their cell coordinates, so those cells must be free in the
// target grid.
void Root::MoveMultiblockTo(MultiBlock& item, Root& target) {
    Collider* collider = item.GetComponent<Collider>();
    if (collider) collider->SetEnabled(false);
    item.transform()->SetParent(target.transform(), false);
    item.Root = &target;
    MeshCombiner->RemoveMultiBlock(item, true);
    target.MeshCombiner->AddMultiBlock(item, true);
    ClearCachedHash(&item);
    target.ClearCachedHash(&item);
    if (collider) collider->SetEnabled(true);

    if (item.ItemType == ItemType::DriverSeat) {
        if (auto* seat = item.GetComponentInChildren<DriverSeat>(true)) MoveRef(DriverSeats, target.DriverSeats, seat);
    } else if (item.ItemType == ItemType::PassengerSeat) {
        if (auto* seat = item.GetComponentInChildren<PassengerSeat>(true))
            MoveRef(PassengerSeats, target.PassengerSeats, seat);
    } else if (item.ItemType == ItemType::Suspension) {
        const RootHooks::SuspensionJointInfo suspension =
            RootHooks::SuspensionJoint ? RootHooks::SuspensionJoint(item) : RootHooks::SuspensionJointInfo{};
        if (ConfigurableJoint* joint = suspension.joint) {
            // The saved anchor is restored only on a joint that hangs on no body; one already
            // connected keeps its current anchor.
            if (!joint->connectedBody()) joint->SetConnectedAnchor(suspension.savedAnchor);
            joint->SetConnectedBody(target.Rigidbody.get());
            MoveRef(SuspensionJoints, target.SuspensionJoints, joint);
            Debug::Log("suspension joints list add from MoveMultiblockTo");
        }
    }

    for (const auto& ref : item.Blocks) {
        Block* block = ref.get();
        if (!block) continue;
        // A Block that holds no cell here gets none in the target either, but its joints, bearings
        // and Root pointer still move.
        const bool wasInGrid = block->IsInGrid() && Matrix.Get(block->PointInRoot) == block;
        if (wasInGrid) {
            Matrix.Remove(block->PointInRoot);
            target.Put(*block, block->PointInRoot);
        }
        for (ConfigurableJoint* joint : block->GetListOfBearingJoints()) {
            target.AttachJointToBody(*joint, target.Rigidbody.get());
            MoveRef(BearingJoints, target.BearingJoints, joint);
        }
        for (Bearing* bearing : block->GetListOfBearings()) MoveRef(Bearings, target.Bearings, bearing);
        block->Root = &target;
    }
    // Only this Root is left to do: the target recomputed its mass in each Put above.
    RecalculateMass();
}

void Root::RecalculateMass() {
    if (::Rigidbody* body = Rigidbody.get()) body->SetMass(static_cast<float>(Matrix.size()));
}

bool Root::PutAndRecalculateMass(MultiBlock& item, bool rebuildMesh) {
    const bool placed = Put(item, rebuildMesh);
    // Runs after a refused item too; the grid is then unchanged, and the mass is simply set to the
    // cell count again.
    RecalculateMass();
    ResetCenterOfMass();
    return placed;
}

// Evens out extreme mass ratios between jointed bodies a little per call, trying one random joint
// from each list. The shifted mass lasts only until the next RecalculateMass, which sets the cell
// count again.
void Root::NormalizeMass() {
    ::Rigidbody* body = Rigidbody.get();
    // The mass is the divisor of the ratio below, so a massless body is left alone.
    if (!body || body->mass() == 0.0f) return;
    auto exchange = [&](std::vector<Ref<ConfigurableJoint>>& joints) {
        if (joints.empty()) return;
        const int pick = MassRandom().Range(0, static_cast<int>(joints.size()));
        ConfigurableJoint* joint = joints[static_cast<size_t>(pick)].get();
        if (!joint || !joint->connectedBody()) return;
        ::Rigidbody* other = joint->GetComponent<::Rigidbody>();
        if (!other) return;
        const float r = other->mass() / body->mass();
        if (r < 0.1f || r > 10.0f) {
            // With body 100 and other 5 the ratio is 0.05, so d = 9.5 and the masses become 90.5
            // and 14.5. The sum stays 105. If the other body is the heavier one, d is negative and
            // mass flows the opposite way.
            const float d = (body->mass() - other->mass()) * 0.1f;
            other->SetMass(other->mass() + d);
            body->SetMass(body->mass() - d);
        }
    };
    exchange(BearingJoints);
    exchange(SuspensionJoints);
}

void Root::ResetCenterOfMass() {
    ::Rigidbody* body = Rigidbody.get();
    if (!body) return;
    // Calls are not merged: each starts its own routine, and each one that finds the body alive to
    // the end sends its own event.
    EventBus::Instance()->StartCoroutine(CenterOfMassRoutine(Ref<::Rigidbody>(body), GUID.ToString()));
}

// A null item, or one whose chunk does not exist, still marks the Root itself as changed.
void Root::ClearCachedHash(MultiBlock* item) {
    if (item) {
        const Point address = RootChunkMap::AddressOf(*item);
        if (RootChunkMesh* chunk = MeshCombiner->GetChunkByAddress(address.X, address.Y, address.Z))
            chunk->MarkModified();
    }
    ClearCachedHash();
}

void Root::ClearCachedHash() {
    HashDirty = true;
    ModificationTime = Time::time();
}

void Root::ClearCachedHashDelayed() {
    // The Root is passed as a parameter instead of being captured, because captures live in the
    // temporary lambda object, which is gone by the time the coroutine resumes. Parameters are
    // kept in the coroutine's own frame.
    StartCoroutine([](Root& self) -> Routine {
        co_await WaitForFixedUpdate{};
        co_await WaitForFixedUpdate{};
        self.ClearCachedHash();
    }(*this));
}

std::optional<JointData> Root::GetJointData() const {
    return JointData::FromRoot(*this, RootHooks::GroundRoot ? RootHooks::GroundRoot() : nullptr);
}

void Root::CleanJointsLists() {
    std::erase_if(BearingJoints, [](const Ref<ConfigurableJoint>& j) { return !j; });
    std::erase_if(SuspensionJoints, [](const Ref<ConfigurableJoint>& j) { return !j; });
}

void Root::Awake() {
    MeshCombiner->RootTransform = transform();
    MeshCombiner->Root = this;
    if (GUID.IsEmpty()) GUID = Guid::NewGuid();  // a creator that wants a given GUID sets it next
    // A body assigned before Awake is kept.
    if (!Rigidbody) Rigidbody = GetComponent<::Rigidbody>();
}

void Root::Start() {
    if (RootHooks::AddToMassService) RootHooks::AddToMassService(*this);
    regenerateSub_ = EventBus::AddListener(
        "OnRegenerateMeshesRequest", [this](const EventArgs&) { MeshCombiner->RebuildAll(); }, this);
    meshCombineSub_ = EventBus::AddListener(
        "OnMeshCombineSwitched",
        [this](const EventArgs& e) {
            if (const auto* args = e.As<MenuToggleEventArgs>()) MeshCombiner->SetMeshCombine(args->Value);
        },
        this);
    EnsureTransformHack();
}

void Root::EnsureTransformHack() {
    // Repeated calls are harmless: an existing companion is kept, and a Root without a body gets
    // none. The companion's name uses the GUID of this moment, so a creator that assigns its own
    // GUID should do so before this runs.
    if (::Rigidbody* body = Rigidbody.get(); body && !TransformHack) {
        GameObject* companion = GameObject::Create("TransformHack-" + GUID.ToString());
        auto* hack = companion->AddComponent<::TransformHack>();
        hack->Target = body;
        TransformHack = hack;
    }
}

void Root::OnDestroy() {
    // The companion is a separate object created by EnsureTransformHack, so it has to be destroyed
    // explicitly.
    if (::TransformHack* hack = TransformHack.get()) Destroy(hack->gameObject());
    if (RootHooks::RemoveFromMassService) RootHooks::RemoveFromMassService(*this);
    // Both handlers capture this Root, so they must not stay subscribed beyond its lifetime.
    regenerateSub_.Reset();
    meshCombineSub_.Reset();
    if (RootHooks::RemoveFromRegistry) RootHooks::RemoveFromRegistry(*this);
}

MultiBlock* MultiBlockProxy::ItemOf(const GameObject* go) {
    if (!go) return nullptr;
    // An item on the object itself wins over a proxy on the same object.
    if (auto* item = go->GetComponent<::MultiBlock>()) return item;
    if (const auto* proxy = go->GetComponent<MultiBlockProxy>()) return proxy->MultiBlock.get();
    return nullptr;
}
