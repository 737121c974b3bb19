#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/services/ItemType.h"
#include "core/Point.h"
#include "engine/scene/Ref.h"

class MultiBlock;
class Root;
class Transform;

// The items of one chunk of a Root (cells / 10, truncated toward zero). Combined meshes per kind are
// built on this by the chunk mesh layer.
class RootChunkMesh {
public:
    Point Address;
    Ref<Transform> RootTransform;
    Ref<::Root> Root;
    bool NotSyncedEffectShown = false;
    bool Modified = true;
    std::vector<Ref<MultiBlock>> Items;

    void AddItem(MultiBlock* item);
    void RemoveItem(MultiBlock* item);
    void MarkModified() { Modified = true; }
    void RebuildTypeMesh(ItemType) { Modified = true; }
    void RebuildAll() { Modified = true; }
    bool empty() const { return Items.empty(); }
};

// A Root's map from chunk address to chunk.
class RootChunkMap {
public:
    static Point AddressOf(const MultiBlock& item);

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
    size_t ChunkCount() const { return chunks_.size(); }
    void RebuildAll();
    void SetMeshCombine(bool on);

private:
    std::map<Point, std::unique_ptr<RootChunkMesh>> chunks_;  // ordered by address text
};
