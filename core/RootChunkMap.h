#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/services/ItemType.h"
#include "core/Point.h"
#include "engine/scene/Ref.h"

class GameObject;
class Material;
class MultiBlock;
class Root;
class Transform;

// One chunk of a Root (cells / 10, truncated toward zero): its items by kind, one combined object
// per kind that draws them with one sub-mesh per distinct painted look while the items' own
// renderers are off, and the chunk hash that peers compare.
class RootChunkMesh {
public:
    RootChunkMesh() = default;
    RootChunkMesh(const RootChunkMesh&) = delete;
    RootChunkMesh& operator=(const RootChunkMesh&) = delete;
    // A dropped chunk takes its combined objects with it.
    ~RootChunkMesh();

    bool NotSyncedEffectShown = false;
    int32_t ReceivedHash = 0;  // the peer's hash of this chunk; 0 = none
    Ref<Transform> RootTransform;
    Ref<::Root> Root;
    Point Address;
    bool MissingAtPeer = false;  // the peer lacked this chunk at the last comparison
    std::map<ItemType, std::vector<Ref<MultiBlock>>> ItemsByType;  // a kind's list stays once made
    std::map<ItemType, Ref<GameObject>> CombinedObjects;
    std::string HashText;
    int32_t CachedHash = 0;
    float ModificationTime = 0;
    bool HashDirty = true;

    // Each rebuilds its kind's mesh at once; the chunk map instead files the item and marks the kind
    // dirty (Insert, Erase), so many puts into one chunk cost one rebuild.
    void AddItem(MultiBlock& item);
    void RemoveItem(MultiBlock& item);
    void Insert(MultiBlock& item);
    void Erase(MultiBlock& item);
    // Rebuilds each kind marked dirty since its last rebuild, once.
    void RebuildDirty();
    bool MeshDirty() const { return !dirtyKinds_.empty(); }
    void HideItemRenderers(MultiBlock& item);
    void RebuildTypeMesh(ItemType kind);
    void RebuildAll();
    void ShowAllItemRenderers();
    void HideAllItemRenderers();
    void ShowCombinedRenderers();
    void HideCombinedRenderers();
    // All items: kinds in map order, each kind's in arrival order.
    std::vector<MultiBlock*> GetMultiBlocks() const;
    int32_t GetChunkHash();
    // The chunk hash of items with these hashes: the text hash of their XOR in decimal; `hashText`
    // gets that text, "{", the hashes joined by "," and "}".
    static int32_t CombineItemHashes(const std::vector<int32_t>& itemHashes, std::string& hashText);
    void MarkModified();
    void ShowNotSyncedEffect();
    void HideNotSyncedEffect();
    bool empty() const;

private:
    std::shared_ptr<Material> SyncTintMaterial() const;
    GameObject* CombinedObjectOf(ItemType kind);
    void MarkMeshDirty(ItemType kind);

    std::vector<ItemType> dirtyKinds_;  // few kinds per chunk: a list beats a set
    bool listedDirty_ = false;          // in its map's list of chunks to rebuild
    friend class RootChunkMap;
};

// A Root's map from chunk address to chunk.
class RootChunkMap {
public:
    static Point AddressOf(const MultiBlock& item);

    RootChunkMap() = default;
    RootChunkMap(const RootChunkMap&) = delete;
    RootChunkMap& operator=(const RootChunkMap&) = delete;
    ~RootChunkMap();

    Ref<Transform> RootTransform;
    Ref<::Root> Root;
    bool NotSynced = false;
    bool Loading = false;
    bool NotSyncedEffectShown = false;

    void AddMultiBlock(MultiBlock& item, bool rebuild);
    void RemoveMultiBlock(MultiBlock& item, bool rebuild);
    void MarkPainted(MultiBlock& item, bool rebuild);
    RootChunkMesh* GetChunkOf(const MultiBlock& item);
    RootChunkMesh* GetChunkByAddress(int x, int y, int z);
    std::vector<RootChunkMesh*> GetChunks();
    std::vector<int32_t> GetChunkHashes();
    size_t ChunkCount() const { return chunks_.size(); }
    void RebuildAll();
    // Rebuilds the meshes of the chunks that items entered or left without a rebuild; runs on its own
    // once per frame before drawing.
    void RebuildDirty();
    // Every map with dirty chunks, rebuilt now (the frame's render hooks call this first).
    static void RebuildAllDirty();
    void EnableCombining();
    void DisableCombining();
    void SetMeshCombine(bool on) { on ? EnableCombining() : DisableCombining(); }
    void ShowNotSyncedEffect();
    void DropNotSyncedEffect();

private:
    void MarkDirty(RootChunkMesh& chunk);

    RootChunkMesh* Find(const Point& address) const;

    // In the order peers compare chunks (the text order of addresses); `index_` finds one without
    // that order's text comparisons.
    std::map<Point, std::unique_ptr<RootChunkMesh>> chunks_;
    std::unordered_map<Point, RootChunkMesh*> index_;
    std::vector<RootChunkMesh*> dirtyChunks_;
    bool queued_ = false;  // listed among the maps to rebuild before the next frame's drawing
};
