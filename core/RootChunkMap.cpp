/*
 * Draws a Root's items in chunks: items of one kind in a chunk are merged into one mesh with a
 * sub-mesh per painted look, and their own renderers are switched off. The map picks a chunk from
 * the cell of an item's first block, files the item there, and either rebuilds at once or queues
 * the chunk and itself for a render hook that runs before drawing. Dirty marks on kinds, chunks
 * and maps let many edits share one rebuild. Each chunk also caches a hash of its items, which
 * helps pick the tint of the not-synced effect.
 */
#include "core/RootChunkMap.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/paint/MaterialSnapshot.h"
#include "core/paint/PaintMaterialCache.h"
#include "core/util/TextHash.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

// A Ref whose object is already gone reads as null and is skipped, so a scene torn down first does
// no harm.
RootChunkMesh::~RootChunkMesh() {
    for (auto& [kind, object] : CombinedObjects)
        if (GameObject* go = object.get()) Destroy(go);
}

// Insert marks the kind dirty and RebuildTypeMesh takes the mark off again, so a later
// RebuildDirty does not repeat the work.
void RootChunkMesh::AddItem(MultiBlock& item) {
    Insert(item);
    RebuildTypeMesh(item.ItemType);
}

void RootChunkMesh::RemoveItem(MultiBlock& item) {
    // Without this test RebuildTypeMesh would make a combined object for a kind the chunk has not
    // held.
    if (!ItemsByType.contains(item.ItemType)) return;
    Erase(item);
    RebuildTypeMesh(item.ItemType);
}

// Does not look for duplicates: an item entered twice would be drawn twice, and its hash would
// cancel itself in the chunk hash's XOR.
void RootChunkMesh::Insert(MultiBlock& item) {
    ItemsByType[item.ItemType].emplace_back(&item);
    // The combined object is there (and drawing) from the first item on; only its mesh waits.
    CombinedObjectOf(item.ItemType);
    MarkMeshDirty(item.ItemType);
}

// The item must still have the ItemType it was inserted with, since that selects the list. Entries
// whose item has died are swept out in the same pass.
void RootChunkMesh::Erase(MultiBlock& item) {
    const auto it = ItemsByType.find(item.ItemType);
    if (it == ItemsByType.end()) return;
    std::erase_if(it->second, [&](const Ref<MultiBlock>& r) { return r.get() == &item || !r; });
    MarkMeshDirty(item.ItemType);
}

void RootChunkMesh::MarkMeshDirty(ItemType kind) {
    if (std::find(dirtyKinds_.begin(), dirtyKinds_.end(), kind) == dirtyKinds_.end()) dirtyKinds_.push_back(kind);
}

void RootChunkMesh::RebuildDirty() {
    // Map order, as RebuildAll goes.
    std::sort(dirtyKinds_.begin(), dirtyKinds_.end());
    // RebuildTypeMesh erases from dirtyKinds_, so the loop walks a list of its own.
    const std::vector<ItemType> kinds = std::move(dirtyKinds_);
    dirtyKinds_.clear();
    for (const ItemType kind : kinds) RebuildTypeMesh(kind);
}

// Switches the renderers off but keeps them: RebuildTypeMesh still reads their meshes, materials
// and transforms.
void RootChunkMesh::HideItemRenderers(MultiBlock& item) {
    for (const auto& r : item.MeshRenderers)
        if (MeshRenderer* renderer = r.get()) renderer->SetEnabled(false);
}

// Picks the tint by how far the hashes agree: 0 when this chunk's differ or none was received, 1
// when the chunk matches, 2 when the whole Root matches as well. It compares the stored CachedHash
// and does not recompute it.
std::shared_ptr<Material> RootChunkMesh::SyncTintMaterial() const {
    if (!OnlineHooks::SyncTintMaterial) return nullptr;
    int which = 0;
    if (ReceivedHash != 0 && ReceivedHash == CachedHash) {
        which = 1;
        if (const ::Root* root = Root.get())
            if (const OnlinePlayRoot* online = root->OnlinePlayRoot.get();
                online && online->ReceivedHash != 0 && online->ReceivedHash == root->CachedHash())
                which = 2;
    }
    return OnlineHooks::SyncTintMaterial(which);
}

// Returns the live object of this kind or makes one. If the earlier object was destroyed
// elsewhere, its entry is overwritten with the new one.
GameObject* RootChunkMesh::CombinedObjectOf(ItemType kind) {
    if (const auto found = CombinedObjects.find(kind); found != CombinedObjects.end())
        if (GameObject* combined = found->second.get()) return combined;
    GameObject* combined = GameObject::Create("Mesh-" + std::string(ItemTypeName(kind)));
    combined->AddComponent<MeshFilter>();
    combined->AddComponent<MeshRenderer>();
    if (Transform* parent = RootTransform.get()) combined->transform()->SetParent(parent, false);
    // The object must sit exactly on the Root's frame, because RebuildTypeMesh writes its vertices
    // in that frame.
    combined->transform()->SetLocalPosition(Vector3::zero);
    combined->transform()->SetLocalRotation(Quaternion::identity);
    combined->transform()->SetLocalScale(Vector3::one);
    CombinedObjects[kind] = combined;
    return combined;
}

// Gathers each live renderer of this kind, groups them by painted look, and merges them into one
// mesh whose sub-mesh order matches the material list. It reads the items' current transforms and
// materials, so it must run after they are placed or painted.
void RootChunkMesh::RebuildTypeMesh(ItemType kind) {
    std::erase(dirtyKinds_, kind);
    GameObject* combined = CombinedObjectOf(kind);
    MeshFilter* filter = combined->GetComponent<MeshFilter>();
    MeshRenderer* output = combined->GetComponent<MeshRenderer>();
    // Rebuilt into the last mesh when nothing else holds it: its buffers are reused.
    std::shared_ptr<Mesh> previous = filter->sharedMesh();
    // The filter has to let go here, or the use count tested below could not drop to 1.
    filter->SetSharedMesh(nullptr);
    const auto list = ItemsByType.find(kind);
    // A kind without a list ends with no mesh. A list that has been emptied goes on and gets a
    // mesh with no parts.
    if (list == ItemsByType.end()) return;

    // Parts by painted look, in order of first appearance.
    struct Group {
        // The snapshot's hash; parts with equal hashes share a sub-mesh.
        int32_t Look;
        std::shared_ptr<Material> Shared;
        std::vector<CombineInstance> Parts;
    };
    std::vector<Group> groups;
    // A fresh map entry starts at 0, so 0 can mean "not grouped yet" and group 0 is stored as 1.
    std::map<std::pair<const Material*, MaterialKind>, size_t> groupOf;  // group index + 1
    // Into the Root's frame in one step: the second pass then only copies each group in place.
    const Transform* frame = RootTransform.get();
    // Without a Root transform the combined object has no parent, and the vertices stay in world
    // coordinates.
    const Matrix4x4 toLocal = frame ? frame->worldToLocalMatrix() : Matrix4x4::identity;
    PaintMaterialCache& cache = PaintMaterialCache::Instance();
    for (const auto& ref : list->second) {
        const MultiBlock* item = ref.get();
        if (!item) continue;
        for (size_t i = 0; i < item->MeshRenderers.size(); ++i) {
            const MeshRenderer* renderer = item->MeshRenderers[i].get();
            if (!renderer) continue;
            const std::shared_ptr<Material> material = renderer->sharedMaterial();
            const MeshFilter* source = renderer->GetComponent<MeshFilter>();
            if (!material || !source || !source->sharedMesh()) continue;
            // A renderer beyond the end of MaterialTypes counts as paintable.
            const MaterialKind materialKind = i < item->MaterialTypes.size() ? item->MaterialTypes[i] : MaterialKind::Paintable;
            // Items share their materials: one snapshot per material and kind per rebuild.
            auto& index = groupOf[{material.get(), materialKind}];
            if (index == 0) {
                const MaterialSnapshot snapshot(materialKind, *material);
                std::shared_ptr<Material> shared = cache.Get(snapshot);
                // On a miss the cache is given a copy, so the combined renderer does not hold the
                // item's own material object.
                if (!shared) {
                    cache.Set(snapshot, std::make_shared<Material>(*material));
                    shared = cache.Get(snapshot);
                }
                // Different materials can look the same. If A made group 0 and B has the same
                // hash, both get index 1 and their parts land in one sub-mesh.
                auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.Look == snapshot.Hash(); });
                if (group == groups.end()) group = groups.insert(groups.end(), Group{snapshot.Hash(), shared, {}});
                index = static_cast<size_t>(group - groups.begin()) + 1;
            }
            groups[index - 1].Parts.push_back({source->sharedMesh(), 0, toLocal * renderer->transform()->localToWorldMatrix()});
        }
    }

    // Null when the effect is off or the hook is not set; the groups then keep their own
    // materials.
    const std::shared_ptr<Material> tint = NotSyncedEffectShown ? SyncTintMaterial() : nullptr;
    // One pass, group by group: the vertices keep the groups' order, one sub-mesh per group.
    std::vector<CombineInstance> parts;
    // For each part, the sub-mesh it goes to. Groups of 2 and 3 parts give 0, 0, 1, 1, 1 and two
    // materials.
    std::vector<int> subMeshOf;
    std::vector<std::shared_ptr<Material>> materials;
    size_t count = 0;
    for (const Group& group : groups) count += group.Parts.size();
    parts.reserve(count);
    subMeshOf.reserve(count);
    for (const Group& group : groups) {
        parts.insert(parts.end(), group.Parts.begin(), group.Parts.end());
        subMeshOf.insert(subMeshOf.end(), group.Parts.size(), static_cast<int>(materials.size()));
        materials.push_back(NotSyncedEffectShown && tint ? tint : group.Shared);
    }
    // A count of 1 means that only this local pointer holds the old mesh; if anything else still
    // uses it, overwriting it would change that user's picture too.
    std::shared_ptr<Mesh> mesh = previous && previous.use_count() == 1 ? std::move(previous) : std::make_shared<Mesh>();
    mesh->SetName(combined->name());
    mesh->CombineMeshesIntoSubMeshes(parts, subMeshOf, static_cast<int>(materials.size()));
    filter->SetSharedMesh(std::move(mesh));
    output->SetSharedMaterials(std::move(materials));
}

// RebuildTypeMesh changes CombinedObjects and dirtyKinds_ but not ItemsByType, so this iteration
// stays valid.
void RootChunkMesh::RebuildAll() {
    for (const auto& [kind, items] : ItemsByType) RebuildTypeMesh(kind);
    dirtyKinds_.clear();
}

void RootChunkMesh::ShowAllItemRenderers() {
    for (const auto& [kind, items] : ItemsByType)
        for (const auto& ref : items)
            if (MultiBlock* item = ref.get())
                for (const auto& r : item->MeshRenderers)
                    if (MeshRenderer* renderer = r.get()) renderer->SetEnabled(true);
}

void RootChunkMesh::HideAllItemRenderers() {
    for (const auto& [kind, items] : ItemsByType)
        for (const auto& ref : items)
            if (MultiBlock* item = ref.get()) HideItemRenderers(*item);
}

void RootChunkMesh::ShowCombinedRenderers() {
    for (const auto& [kind, object] : CombinedObjects)
        if (GameObject* go = object.get())
            if (auto* renderer = go->GetComponent<MeshRenderer>()) renderer->SetEnabled(true);
}

void RootChunkMesh::HideCombinedRenderers() {
    for (const auto& [kind, object] : CombinedObjects)
        if (GameObject* go = object.get())
            if (auto* renderer = go->GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
}

std::vector<MultiBlock*> RootChunkMesh::GetMultiBlocks() const {
    std::vector<MultiBlock*> out;
    for (const auto& [kind, items] : ItemsByType)
        for (const auto& ref : items)
            if (MultiBlock* item = ref.get()) out.push_back(item);
    return out;
}

// The cached value stands until MarkModified sets HashDirty. Insert and Erase do not set it, so
// whoever changes the items has to call MarkModified too.
int32_t RootChunkMesh::GetChunkHash() {
    if (!HashDirty) return CachedHash;
    std::vector<int32_t> hashes;
    for (MultiBlock* item : GetMultiBlocks()) hashes.push_back(item->GetHash());
    CachedHash = CombineItemHashes(hashes, HashText);
    HashDirty = false;
    return CachedHash;
}

// XOR makes the result independent of item order, though the text in hashText does follow it.
// Hashes 5 and 3 give 6, so hashText is "6{5,3}" and the text "6" is hashed; no items give "0{}".
// Two equal hashes cancel out.
int32_t RootChunkMesh::CombineItemHashes(const std::vector<int32_t>& itemHashes, std::string& hashText) {
    int32_t x = 0;
    std::string parts;
    for (const int32_t h : itemHashes) {
        x ^= h;
        if (!parts.empty()) parts += ",";
        parts += std::to_string(h);
    }
    const std::string text = std::to_string(x);
    hashText = text + "{" + parts + "}";
    return TextHash::Of(text);
}

void RootChunkMesh::MarkModified() {
    HashDirty = true;
    ModificationTime = Time::time();
}

// Swaps materials without touching the meshes, keeping one slot per sub-mesh. The painted
// materials are overwritten, which is why hiding the effect needs a rebuild.
void RootChunkMesh::ShowNotSyncedEffect() {
    NotSyncedEffectShown = true;
    const std::shared_ptr<Material> tint = SyncTintMaterial();
    for (const auto& [kind, object] : CombinedObjects) {
        GameObject* go = object.get();
        auto* renderer = go ? go->GetComponent<MeshRenderer>() : nullptr;
        if (!renderer) continue;
        std::vector<std::shared_ptr<Material>> tinted(renderer->sharedMaterials().size(), tint);
        renderer->SetSharedMaterials(std::move(tinted));
    }
}

// The flag must fall before the rebuild, which reads it to choose between tint and painted
// materials.
void RootChunkMesh::HideNotSyncedEffect() {
    NotSyncedEffectShown = false;
    RebuildAll();
}

// Goes by live items, not by lists: emptied lists and dead Refs do not keep a chunk alive.
bool RootChunkMesh::empty() const {
    for (const auto& [kind, items] : ItemsByType)
        for (const auto& ref : items)
            if (ref) return false;
    return true;
}

// The first block alone decides, so an item that spans a border belongs to one chunk. Cells -9 to
// 9 all give 0 on an axis, while 10 gives 1 and -10 gives -1. That block must not change cell
// between adding and removing the item, or the chunk will not be found.
Point RootChunkMap::AddressOf(const MultiBlock& item) {
    if (item.Blocks.empty() || !item.Blocks.front()) return {};
    const Point p = item.Blocks.front()->PointInRoot;
    return {p.X / 10, p.Y / 10, p.Z / 10};  // integer division truncates toward zero
}

namespace {

// The maps whose chunks wait for a rebuild, and the render hook that rebuilds them before anything draws.
// Never destroyed: a Root torn down during static destruction still takes its map off the list.
std::vector<RootChunkMap*>& DirtyMaps() {
    static auto* maps = new std::vector<RootChunkMap*>();
    return *maps;
}

// The static is initialised on the first call, so the hook is registered once however many maps
// get dirty.
void EnsureRebuildBeforeDrawing() {
    static const CallbackToken hook =
        Engine::AddRenderHook([] { RootChunkMap::RebuildAllDirty(); }, std::numeric_limits<int>::min());
}

}  // namespace

// The global list holds raw pointers, so a queued map has to leave it before it dies.
RootChunkMap::~RootChunkMap() {
    if (queued_) std::erase(DirtyMaps(), this);
}

// The two flags stand for membership in the two lists, which saves searching them and keeps out
// duplicates.
void RootChunkMap::MarkDirty(RootChunkMesh& chunk) {
    if (!chunk.listedDirty_) {
        chunk.listedDirty_ = true;
        dirtyChunks_.push_back(&chunk);
    }
    if (!queued_) {
        EnsureRebuildBeforeDrawing();
        DirtyMaps().push_back(this);
        queued_ = true;
    }
}

// Called directly, this leaves the map queued; the later hook then finds no dirty chunks and does
// nothing.
void RootChunkMap::RebuildDirty() {
    const std::vector<RootChunkMesh*> chunks = std::move(dirtyChunks_);
    dirtyChunks_.clear();
    for (RootChunkMesh* chunk : chunks) {
        chunk->listedDirty_ = false;
        chunk->RebuildDirty();
    }
}

void RootChunkMap::RebuildAllDirty() {
    // A rebuild makes scene objects, never chunks; still, take the list first.
    const std::vector<RootChunkMap*> maps = std::move(DirtyMaps());
    DirtyMaps().clear();
    for (RootChunkMap* map : maps) {
        // Cleared first, so that a change made from here on can queue the map again.
        map->queued_ = false;
        map->RebuildDirty();
    }
}

RootChunkMesh* RootChunkMap::Find(const Point& address) const {
    const auto it = index_.find(address);
    return it == index_.end() ? nullptr : it->second;
}

// With rebuild false the item is invisible only until the render hook runs, since its own
// renderers go off here and the combined mesh catches up before drawing.
void RootChunkMap::AddMultiBlock(MultiBlock& item, bool rebuild) {
    const Point address = AddressOf(item);
    RootChunkMesh* chunk = Find(address);
    if (!chunk) {
        auto made = std::make_unique<RootChunkMesh>();
        made->Address = address;
        // Copied once, when the chunk is made: the map's RootTransform and Root must be set before
        // the first item arrives.
        made->RootTransform = RootTransform;
        made->Root = Root;
        made->NotSyncedEffectShown = NotSyncedEffectShown;
        chunk = made.get();
        chunks_.emplace(address, std::move(made));
        index_.emplace(address, chunk);
    }
    chunk->Insert(item);
    chunk->HideItemRenderers(item);
    if (rebuild)
        chunk->RebuildDirty();
    else
        MarkDirty(*chunk);
}

// Does not switch the item's own renderers back on. A chunk that loses its last item is dropped
// with its combined objects instead of being rebuilt.
void RootChunkMap::RemoveMultiBlock(MultiBlock& item, bool rebuild) {
    const Point address = AddressOf(item);
    RootChunkMesh* chunk = Find(address);
    if (!chunk) {
        Debug::Log("no chunk found (on multiblock removed)");
        return;
    }
    chunk->Erase(item);
    if (chunk->empty()) {
        // dirtyChunks_ and index_ hold plain pointers into chunks_, so both must forget the chunk
        // before it is destroyed.
        if (chunk->listedDirty_) std::erase(dirtyChunks_, chunk);
        index_.erase(address);
        chunks_.erase(address);
        return;
    }
    if (rebuild)
        chunk->RebuildDirty();
    else
        MarkDirty(*chunk);
}

// Paint changes the look but not the lists, so rebuilding the item's kind is enough. With rebuild
// false nothing is marked dirty either, and the caller has to rebuild later.
void RootChunkMap::MarkPainted(MultiBlock& item, bool rebuild) {
    RootChunkMesh* chunk = Find(AddressOf(item));
    if (!chunk) {
        Debug::Log("no chunk found (painting)");
        return;
    }
    if (rebuild) chunk->RebuildTypeMesh(item.ItemType);
}

RootChunkMesh* RootChunkMap::GetChunkOf(const MultiBlock& item) {
    RootChunkMesh* chunk = Find(AddressOf(item));
    if (!chunk) Debug::Log("no chunk found");
    return chunk;
}

RootChunkMesh* RootChunkMap::GetChunkByAddress(int x, int y, int z) { return Find(Point(x, y, z)); }

// The map keeps ownership; a pointer goes stale when its chunk loses its last item.
std::vector<RootChunkMesh*> RootChunkMap::GetChunks() {
    std::vector<RootChunkMesh*> out;
    out.reserve(chunks_.size());
    for (auto& [address, chunk] : chunks_) out.push_back(chunk.get());
    return out;
}

// Same order as GetChunks, so equal indices mean the same chunk.
std::vector<int32_t> RootChunkMap::GetChunkHashes() {
    std::vector<int32_t> out;
    out.reserve(chunks_.size());
    for (auto& [address, chunk] : chunks_) out.push_back(chunk->GetChunkHash());
    return out;
}

void RootChunkMap::RebuildAll() {
    for (auto& [address, chunk] : chunks_) {
        chunk->RebuildAll();
        chunk->listedDirty_ = false;
    }
    dirtyChunks_.clear();
}

// Items and combined objects show the same geometry, so one set goes off as the other goes on.
void RootChunkMap::EnableCombining() {
    for (auto& [address, chunk] : chunks_) {
        chunk->HideAllItemRenderers();
        chunk->ShowCombinedRenderers();
    }
}

void RootChunkMap::DisableCombining() {
    for (auto& [address, chunk] : chunks_) {
        chunk->ShowAllItemRenderers();
        chunk->HideCombinedRenderers();
    }
}

// The map's own flag is for chunks made later, which copy it in AddMultiBlock.
void RootChunkMap::ShowNotSyncedEffect() {
    NotSyncedEffectShown = true;
    for (auto& [address, chunk] : chunks_) chunk->ShowNotSyncedEffect();
}

void RootChunkMap::DropNotSyncedEffect() {
    NotSyncedEffectShown = false;
    for (auto& [address, chunk] : chunks_) chunk->HideNotSyncedEffect();
}
