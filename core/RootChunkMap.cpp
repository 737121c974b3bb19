#include "core/RootChunkMap.h"

#include <algorithm>

#include "core/Block.h"
#include "core/MultiBlock.h"
#include "engine/platform/Debug.h"

void RootChunkMesh::AddItem(MultiBlock* item) {
    Items.emplace_back(item);
    Modified = true;
}

void RootChunkMesh::RemoveItem(MultiBlock* item) {
    std::erase_if(Items, [item](const Ref<MultiBlock>& r) { return r.get() == item || !r; });
    Modified = true;
}

Point RootChunkMap::AddressOf(const MultiBlock& item) {
    if (item.Blocks.empty() || !item.Blocks.front()) return {};
    const Point p = item.Blocks.front()->PointInRoot;
    return {p.X / 10, p.Y / 10, p.Z / 10};  // integer division truncates toward zero
}

void RootChunkMap::AddMultiBlock(MultiBlock& item, bool rebuild) {
    const Point address = AddressOf(item);
    auto& chunk = chunks_[address];
    if (!chunk) {
        chunk = std::make_unique<RootChunkMesh>();
        chunk->Address = address;
        chunk->RootTransform = RootTransform;
        chunk->Root = Root;
        chunk->NotSyncedEffectShown = NotSyncedEffectShown;
    }
    chunk->AddItem(&item);
    if (rebuild) chunk->RebuildTypeMesh(item.ItemType);
}

void RootChunkMap::RemoveMultiBlock(MultiBlock& item, bool rebuild) {
    const auto it = chunks_.find(AddressOf(item));
    if (it == chunks_.end()) {
        Debug::Log("no chunk found (on multiblock removed)");
        return;
    }
    it->second->RemoveItem(&item);
    if (rebuild) it->second->RebuildTypeMesh(item.ItemType);
    if (it->second->empty()) chunks_.erase(it);
}

void RootChunkMap::MarkPainted(MultiBlock& item, bool rebuild) {
    const auto it = chunks_.find(AddressOf(item));
    if (it == chunks_.end()) {
        Debug::Log("no chunk found (painting)");
        return;
    }
    if (rebuild) it->second->RebuildTypeMesh(item.ItemType);
}

RootChunkMesh* RootChunkMap::GetChunkOf(const MultiBlock& item) {
    const auto it = chunks_.find(AddressOf(item));
    if (it == chunks_.end()) {
        Debug::Log("no chunk found");
        return nullptr;
    }
    return it->second.get();
}

RootChunkMesh* RootChunkMap::GetChunkByAddress(int x, int y, int z) {
    const auto it = chunks_.find(Point(x, y, z));
    return it == chunks_.end() ? nullptr : it->second.get();
}

std::vector<RootChunkMesh*> RootChunkMap::GetChunks() {
    std::vector<RootChunkMesh*> out;
    out.reserve(chunks_.size());
    for (auto& [address, chunk] : chunks_) out.push_back(chunk.get());
    return out;
}

void RootChunkMap::RebuildAll() {
    for (auto& [address, chunk] : chunks_) chunk->RebuildAll();
}

void RootChunkMap::SetMeshCombine(bool) {
    for (auto& [address, chunk] : chunks_) chunk->MarkModified();
}
