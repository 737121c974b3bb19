/*
 * Places items of one template, either a single one or a box of them between two corners, into the
 * Root that was hit or into a new Root hung on a bearing. Outside a drag PlacementPreview follows
 * the aim; the first Use fixes a corner as StartMarker and hands over to DragGizmo, and the second
 * runs BuildItems and then PlaceItems. SetDragging makes that switch and creates and removes the
 * marker. CreateRootWithMultiblocks serves both local building and blocks sent by a peer, and the
 * two cases differ in who puts the blocks into the Root.
 */
#include "core/tools/DragPlaceTool.h"

#include <cmath>
#include <set>

#include "app/services/AnalyticsService.h"
#include "app/services/GameConstants.h"
#include "core/Block.h"
#include "core/bearings/BearingHinge.h"
#include "core/bearings/BearingRoot.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/TutorialHooks.h"
#include "core/bearings/Bearing.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/components/TerrainRootProxy.h"
#include "core/events/BuildMultiblockArgs.h"
#include "core/events/BuildRequestEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/events/PreviewPositionArgs.h"
#include "core/preview/PlacementPreview.h"
#include "core/preview/Preview.h"
#include "core/tools/GravityTool.h"
#include "core/util/Guid.h"
#include "core/world/SoundsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

bool Shown(const Ref<GameObject>& object) {
    const GameObject* go = object.get();
    return go && go->activeSelf();
}

// An unset or deleted object is skipped, so callers need not test their references first.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.get()) go->SetActive(shown);
}

// The ground Root behind a terrain collider.
Root* GroundRootOf(Transform& target) {
    // The proxy names the ground Root directly. Without a proxy, or when its object is gone or has
    // no Root, the search goes up through the parents.
    if (const TerrainRootProxy* proxy = target.GetComponent<TerrainRootProxy>())
        if (GameObject* g = proxy->Root.get())
            if (Root* root = g->GetComponent<Root>()) return root;
    return target.GetComponentInParent<Root>(true);
}

void Follow(const Ref<GameObject>& follower, const Transform* target) {
    GameObject* go = follower.get();
    if (go && target) go->transform()->SetPositionAndRotation(target->position(), target->rotation());
}

}  // namespace

DragPlaceTool::DragPlaceTool() = default;
DragPlaceTool::~DragPlaceTool() {
    // The marker is a scene object of its own, so it would outlive a tool destroyed in the middle
    // of a drag.
    if (Transform* marker = StartMarker.get()) Destroy(marker->gameObject());
}

// A Block takes precedence over the tag: a target that has one is treated as part of a machine,
// even when tagged as terrain.
bool DragPlaceTool::TargetIsTerrain() const {
    const Transform* target = PlacementPreview ? PlacementPreview->Target.get() : nullptr;
    return target && !target->GetComponent<Block>() && target->CompareTag("Terrain");
}

// Gives nullptr when nothing is targeted or the target is neither terrain nor a Block, which
// CanPlace and PlaceItems both take as a refusal.
Root* DragPlaceTool::TargetRoot() const {
    Transform* target = PlacementPreview ? PlacementPreview->Target.get() : nullptr;
    if (!target) return nullptr;
    if (TargetIsTerrain()) return GroundRootOf(*target);
    const Block* block = target->GetComponent<Block>();
    return block ? block->Root.get() : nullptr;
}

// Refuses while the Root is busy or its combined meshes are marked as not synced, since placing
// changes both its blocks and its chunks.
bool DragPlaceTool::CanPlace() const {
    const Root* root = TargetRoot();
    return root && !root->IsBusy() && !(root->MeshCombiner && root->MeshCombiner->NotSynced);
}

// A hidden box counts as not collided: in the "one" setting only the single-cell ghost is tested.
bool DragPlaceTool::PreviewCollided(const GameObject* box) {
    if (!box || !box->activeInHierarchy()) return false;
    const Preview* preview = box->GetComponentInChildren<Preview>(true);
    return preview && preview->IsCollided;
}

void DragPlaceTool::ShowDragParts(bool shown) {
    Show(DragPreview, shown);
    Show(DragArrow, shown);
}

// The start time lets Use ignore the tap that selected the tool; SetDragging(false) then brings up
// the aiming preview and clears any marker left over.
void DragPlaceTool::Enter(const std::string&) {
    enterTime_ = Time::time();
    IsDragging = true;
    SetDragging(false);
}

// Hides everything but keeps StartMarker and IsDragging as they are; the next Enter or the
// destructor removes the marker.
void DragPlaceTool::Exit() {
    if (DragGizmo) DragGizmo->Disable();
    if (PlacementPreview) PlacementPreview->Disable();
    Show(NoDragPreview, false);
    ShowDragParts(false);
}

void DragPlaceTool::FixedTick() {
    if (!IsDragging) {
        // While aiming, the arrow copies the ghost's pose, so it already stands in the right place
        // when a drag begins.
        if (PlacementPreview) PlacementPreview->UpdateTarget();
        if (GameObject* ghost = NoDragPreview.get()) Follow(DragArrow, ghost->transform());
    } else if (StartMarker) {
        if (DragGizmo) DragGizmo->UpdateDrag();
    } else {
        SetDragging(false);  // no corner was fixed, or its Root was deleted with the marker
    }
}

void DragPlaceTool::Tick() {
    if (!IsDragging && PlacementPreview) PlacementPreview->ReportPosition();
    // Sent only while a tutorial runs and a drag is under way, with one of the two previews
    // visible. The rotation is always identity, so listeners can use only the position, the target
    // and the collision flag.
    if (TutorialHooks::Runs() && IsDragging && (Shown(DragPreview) || Shown(NoDragPreview))) {
        PreviewPositionArgs args;
        args.Position = EndPosition;
        args.Rotation = Quaternion::identity;
        args.Target = PlacementPreview ? PlacementPreview->Target.get() : nullptr;
        args.IsCollided = PreviewCollided(DragPreview.get());
        EventBus::DispatchEvent("PreviewPosition", args);
    }
}

void DragPlaceTool::SetDragging(bool dragging) {
    if (dragging) {
        if (DragGizmo) DragGizmo->Enable();
        if (PlacementPreview) PlacementPreview->Disable();
        IsDragging = true;
        Transform* target = PlacementPreview ? PlacementPreview->Target.get() : nullptr;
        if (target) {
            if (GameObject* ghost = NoDragPreview.get()) {
                ghost->SetActive(false);
                const bool terrain = target->GetComponent<TerrainRootProxy>() != nullptr;
                // The marker is a copy of the ghost, fixed at the first corner. On a machine it
                // becomes a child of the target, so the corner moves with the machine and
                // disappears if that part is deleted; on terrain it stands alone in the scene.
                GameObject* marker = Instantiate(ghost, ghost->transform()->position(), ghost->transform()->rotation(),
                                                 terrain ? nullptr : target);
                marker->SetName("StartMarker");
                StartMarker = marker->transform();
                Follow(DragArrow, marker->transform());
            }
        }
        // Without a target no marker was made, yet IsDragging is already true; the next FixedTick
        // sees the missing marker and ends the drag.
        Show(DragArrow, true);
    } else {
        // These steps also run when no drag was active, from Enter for instance, so each must cope
        // with parts that are missing or already hidden.
        if (DragGizmo) DragGizmo->Disable();
        if (PlacementPreview) PlacementPreview->Enable();
        IsDragging = false;
        Show(DragPreview, false);
        if (GameObject* ghost = NoDragPreview.get()) Follow(DragArrow, ghost->transform());
        if (Transform* marker = StartMarker.get()) Destroy(marker->gameObject());
        // Cleared at once, because FixedTick, Use and BuildItems take a set StartMarker to mean
        // that a corner is fixed.
        StartMarker = nullptr;
        Show(DragArrow, false);
    }
}

void DragPlaceTool::Use() {
    if (Time::time() - enterTime_ < kEnterDelay) return;  // the tap that chose the tool
    const bool targeted = PlacementPreview && PlacementPreview->Target;
    // Builds the items, then tries to place them, and returns whether that worked. PlaceItems
    // never deletes on refusal; removing what was built is done here.
    const auto place = [this](bool one) {
        GameObject* first = nullptr;
        std::vector<GameObject*> made = BuildItems(one, first);
        if (!PlaceItems(first, made)) {
            for (GameObject* go : made) DestroyImmediate(go);  // a refusal leaves no orphan block
            return false;
        }
        return true;
    };
    if (IsDragging) {
        // The second tap of a drag. The target and its Root are tested again, because they may
        // have changed or gone since the first tap. Whatever the result, the drag ends.
        if (Shown(DragPreview) && !PreviewCollided(DragPreview.get()) && targeted && CanPlace() && StartMarker) {
            if (place(PlaceOne)) AnalyticsService::LogEventWithParams("place draggable", {{"one", PlaceOne}});
        }
        SetDragging(false);
        return;
    }
    if (PlaceOne) {
        if (Shown(NoDragPreview) && !PreviewCollided(NoDragPreview.get()) && targeted && CanPlace()) {
            // Read before SetDragging hides the ghost and fixes the marker.
            const Vector3 at = NoDragPreview->transform()->position();
            // A single item needs a drag only for its StartMarker, whose frame BuildItems works
            // in. The drag starts and ends within this one call, and EndPosition plays no part.
            SetDragging(true);
            StartPosition = at;
            if (StartMarker) place(true);
            SetDragging(false);
        }
        return;
    }
    SetDragging(true);
}

// Creates the items without a parent and returns them all; first is the one at the start corner.
// If that one cannot be created, first stays null and PlaceItems refuses the whole batch.
std::vector<GameObject*> DragPlaceTool::BuildItems(bool one, GameObject*& first) {
    std::vector<GameObject*> out;
    first = nullptr;
    Transform* marker = StartMarker.get();
    if (!marker) return out;
    const std::string path = std::string(ItemRegistrationTable::kItemsFolder) + TemplateName;
    const Quaternion rotation = marker->rotation();
    // One unit of the marker's frame is one cell (it sits at scale 0.5); cells are carried to the world
    // through the frame at scale one, half a unit each.
    const Vector3 s = marker->InverseTransformPoint(StartPosition);
    const Vector3 e = marker->InverseTransformPoint(EndPosition);
    const Vector3 scale = marker->localScale();
    if (one) {
        first = Instantiate(path, nullptr, marker->TransformPoint(s), rotation);
        if (first) out.push_back(first);
    } else {
        const Vector3 d = e - s;
        // Offsets are rounded to whole cells, so small float errors do not add or drop a row. The
        // sign is kept apart in step, which lets a box grow in either direction along each axis.
        const auto count = [](float v) { return int(std::lround(std::fabs(v))); };
        const auto step = [](float v) { return v < 0 ? -1.0f : 1.0f; };
        // Counts are steps from the start, not items. An offset of (2, 0, -1) gives nx 2, ny 0, nz
        // 1, so 3 x 1 x 2 = 6 items, and an axis holds at most kMaxOffset + 1 of them.
        const int nx = std::min(count(d.x), kMaxOffset), ny = std::min(count(d.y), kMaxOffset),
                  nz = std::min(count(d.z), kMaxOffset);
        const float sx = step(d.x), sy = step(d.y), sz = step(d.z);
        // The marker is used at scale one inside the loop, where a cell is half a unit: local (1,
        // 0, 0) lands 0.5 along its X axis. The original scale is put back after the loop.
        marker->SetLocalScale(Vector3::one);
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= nz; ++j)
                for (int k = 0; k <= ny; ++k) {
                    const Vector3 local = s + Vector3(sx * i, sy * k, sz * j);
                    GameObject* go = Instantiate(path, nullptr, marker->TransformPoint(local * 0.5f), rotation);
                    if (!go) continue;
                    out.push_back(go);
                    if (i == 0 && j == 0 && k == 0) first = go;
                }
    }
    marker->SetLocalScale(scale);
    return out;
}

bool DragPlaceTool::PlaceItems(GameObject* first, const std::vector<GameObject*>& items) {
    // Checked again here before anything is changed, so a refusal at this point leaves the target
    // Root untouched.
    if (!first || PreviewCollided(DragPreview.get()) || !PlacementPreview || !PlacementPreview->Target) return false;
    Transform* target = PlacementPreview->Target.get();
    const bool terrain = TargetIsTerrain();
    Block* hitBlock = terrain ? nullptr : target->GetComponent<Block>();
    Root* targetRoot = TargetRoot();
    if (!targetRoot) return false;
    std::vector<MultiBlock*> blocks;
    for (GameObject* go : items)
        if (MultiBlock* item = go ? go->GetComponent<MultiBlock>() : nullptr) blocks.push_back(item);
    MultiBlock* firstItem = first->GetComponent<MultiBlock>();
    if (!firstItem || blocks.empty()) return false;

    Show(DragPreview, false);
    // Parented with the world pose kept. From here on localRotation is relative to the target
    // Root, which the announcement below relies on.
    for (MultiBlock* item : blocks) item->transform()->SetParent(targetRoot->transform(), true);
    if (firstItem->PlaceSound) SoundsManager::Play(firstItem->PlaceSound, firstItem->transform()->position(), 1.0f);

    Root* into = targetRoot;
    std::vector<MultiBlock*> toAnnounce;
    if (hitBlock && hitBlock->IsThereBearing(*first)) {
        // The hit point is moved out along the surface normal, so that it lies clearly beyond the
        // face that was hit and picks that side.
        const BlockSide side = hitBlock->GetSideByPosition(PlacementPreview->LastHitPoint + PlacementPreview->LastHitNormal);
        if (hitBlock->GetJointBySide(side)) {
            // A Root already hangs there: a second joint would take the slot from the first.
            Debug::Log("cant add to this bearing");
            return false;
        }
        for (MultiBlock* item : blocks) {
            MultiBlockRefEventArgs args;
            args.MultiBlock = item;
            EventBus::DispatchEvent("RegisterMultiblock", args);
        }
        // For local blocks this creates the Root and its joint and sends its own event, but leaves
        // the Put to the loop below. Hence toAnnounce stays empty on this branch.
        into = CreateRootWithMultiblocks(*hitBlock, blocks, firstItem, side, true, {}, 0);
        if (!into) return false;
    } else {
        // Only the block at the start corner is grounded; the others in the box are not marked
        // here.
        if (terrain) firstItem->SetGrounded(true);
        for (MultiBlock* item : blocks) {
            item->GUID = Guid::NewGuid();
            MultiBlockRefEventArgs args;
            args.MultiBlock = item;
            EventBus::DispatchEvent("RegisterMultiblock", args);
            item->SetRoot(targetRoot);
        }
        toAnnounce = blocks;
    }

    // Put first, announce after: peers hear only of blocks that are really in the Root.
    std::set<RootChunkMesh*> chunks;
    std::vector<MultiBlock*> accepted;
    for (MultiBlock* item : blocks) {
        // Put can destroy a block whose cell is taken, so a tracked reference tells whether the
        // pointer may still be used.
        Ref<MultiBlock> alive(item);
        if (!into->Put(*item, false) || !alive) continue;
        accepted.push_back(item);
        if (RootChunkMesh* chunk = into->MeshCombiner->GetChunkOf(*item)) {
            // A set, because many blocks of one box fall into the same chunk: it is then rebuilt
            // once after the whole batch, not once per block.
            chunks.insert(chunk);
        } else {
            Debug::Log("chunk is NULL");
        }
    }
    for (MultiBlock* item : accepted) {
        if (std::find(toAnnounce.begin(), toAnnounce.end(), item) == toAnnounce.end()) continue;
        BuildRequestEventArgs args;
        args.MultiblockGuid = item->GUID.ToString();
        args.RootGuid = targetRoot->GUID.ToString();
        args.ItemType = firstItem->ItemType;
        // Sent in the Root's own frame, so the pose holds wherever the machine stands at the
        // receiving end.
        args.RelativePosition = targetRoot->transform()->InverseTransformPoint(item->transform()->position());
        args.RelativeRotation = item->transform()->localRotation();
        args.IsGrounded = terrain && item->IsGrounded;
        EventBus::DispatchEvent("MultiblockCreated", args);
    }
    for (RootChunkMesh* chunk : chunks) chunk->RebuildAll();
    // Mass and its centre are worked out once, after all blocks are in.
    into->RecalculateMass();
    into->ResetCenterOfMass();
    return true;
}

Root* DragPlaceTool::CreateRootWithMultiblocks(Block& bearingBlock, const std::vector<MultiBlock*>& items,
                                               MultiBlock* attached, BlockSide side, bool local,
                                               const std::string& rootGuid, int32_t onlineId) {
    Root* baseRoot = bearingBlock.Root.get();
    GameObject* bearingObject = bearingBlock.GetBearingBySide(side);
    if (!baseRoot || !bearingObject) {
        Debug::LogError("CreateRootWithMultiblocks: no bearing on that side");
        return nullptr;
    }
    // A peer's Root must take the guid it was sent with. It is parsed before anything is created,
    // so a malformed one leaves no half-built Root behind.
    std::optional<SerializableGuid> peerGuid;
    if (!local) {
        peerGuid = SerializableGuid::FromString(rootGuid);
        if (!peerGuid) {
            Debug::LogWarning("CreateRootWithMultiblocks: bad root guid '" + rootGuid + "'");
            return nullptr;
        }
    }
    const BearingRoot made =
        BearingRoot::Create(*baseRoot, local ? SerializableGuid(Guid::NewGuid()) : *peerGuid, !local, onlineId);
    GameObject* rootObject = made.Object;
    Rigidbody* body = made.Body;
    Root* root = made.Root;

    // The new Root starts at the base Root's position but with the bearing block's rotation, so
    // its cells follow that block's axes. It must be posed before the items are parented, as they
    // keep their world pose.
    rootObject->transform()->SetPositionAndRotation(baseRoot->transform()->position(), bearingBlock.transform()->rotation());
    for (MultiBlock* item : items) {
        item->transform()->SetParent(rootObject->transform(), true);
        item->SetRoot(root);
    }

    Debug::Log("goRoot.MultiblockAttachedToBearing = " + (attached ? attached->GUID.ToString() : std::string()));
    root->MultiblockAttachedToBearing = attached;
    HangOnBearing(made, side, bearingBlock, *baseRoot, *bearingObject);
    GravityTool* gravity = GravityTool::Instance();
    // When the base machine is being held by the gravity tool, the new body joins it; otherwise
    // the two sides of the joint would be treated differently.
    if (Rigidbody* baseBody = baseRoot->Rigidbody.get(); baseBody && gravity && gravity->IsLifted(baseBody))
        gravity->TrackRigidbody(*body);  // held with its machine

    if (local) {
        const OnlinePlayRoot* online = root->OnlinePlayRoot.get();
        if (!online) Debug::Log("no online play root found");
        BuildMultiblockArgs args;
        args.RootGuid = root->GUID.ToString();
        if (const MultiBlock* base = bearingBlock.MultiBlock.get()) args.BearingMultiblockGuid = base->GUID.ToString();
        args.BlockIndex = bearingBlock.Index;
        args.Side = side;
        args.ItemType = items.empty() ? ItemType::WoodBlock : items.front()->ItemType;
        for (MultiBlock* item : items) {
            // The three lists run in parallel, one entry per item. Positions are in the base
            // Root's frame, while rotations are relative to the bearing block: an item turned the
            // same way as that block gives identity.
            args.RelativePositions.push_back(baseRoot->transform()->InverseTransformPoint(item->transform()->position()));
            args.RelativeRotations.push_back(item->transform()->rotation() * Quaternion::Inverse(bearingBlock.transform()->rotation()));
            args.MultiblockGuids.push_back(item->GUID.ToString());
        }
        args.AttachedMultiblockGuid = attached ? attached->GUID.ToString() : std::string();
        // An id of 0 is sent when the Root has no OnlinePlayRoot.
        args.OnlineRootId = online ? online->Id : 0;
        EventBus::DispatchEvent("MultiblocksCreatedOnBearing", args);
    } else {
        for (MultiBlock* item : items) {
            item->transform()->SetParent(rootObject->transform(), true);
            // Peer blocks are put in here, as no PlaceItems call follows for them, and no creation
            // event is sent back.
            if (!root->Put(*item, false)) continue;  // a taken cell destroyed it: never register it
            MultiBlockRefEventArgs args;
            args.MultiBlock = item;
            EventBus::DispatchEvent("RegisterMultiblock", args);
        }
        root->RecalculateMass();
        root->ResetCenterOfMass();
    }
    return root;
}
