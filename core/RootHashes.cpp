// Root: hashes and chunk comparison.
#include <algorithm>

#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/RootHooks.h"
#include "core/events/MultiBlockHitEventArgs.h"
#include "core/util/InvariantNumberFormat.h"
#include "core/util/TextHash.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace {

// Condenses a Root's state into integer hashes and compares chunk and item hashes with lists
// received from a peer. GetHash and GetJointHash build a text and hash it, and GetHash keeps its
// result until HashDirty is set again. The two list getters produce parallel arrays of the shape
// the compare methods take. Those methods return what differs or is absent locally, while an entry
// the peer lacks is only flagged at first and raised for deletion when a later call still finds it
// absent. A differing hash counts only once the last modification is older than kHashGrace.
bool GraceOver(float modificationTime) { return Time::time() - modificationTime > Root::kHashGrace; }

// Deletion is requested through the event, not done here. Announce is false, unlike the requests
// for a suspension's other half in PrepareMultiblockForRemoving.
void RaiseDelete(MultiBlock* item) {
    MultiBlockHitEventArgs args;
    args.MultiBlock = item;
    args.Announce = false;
    EventBus::DispatchEvent("DeleteMultiblock", args);
}

}  // namespace

int32_t Root::GetHash() {
    if (!HashDirty) return cachedHash_;
    std::string text;
    if (const MultiBlock* item = MultiblockAttachedToBearing.get()) text += "mbab:" + item->GUID.ToString();
    text += ",jh:" + std::to_string(GetJointHash());
    int32_t chunks = 0;
    // XOR makes the result independent of chunk order: hashes 5 and 9 give 12 whichever comes
    // first.
    for (RootChunkMesh* chunk : MeshCombiner->GetChunks()) chunks ^= chunk->GetChunkHash();
    text += ",xor:" + std::to_string(chunks);
    Summary = std::move(text);
    cachedHash_ = TextHash::Of(Summary);
    // Cleared only after Summary and cachedHash_ are both rebuilt, so a clean flag means the two
    // belong together.
    HashDirty = false;
    return cachedHash_;
}

// Identifies the joint this Root hangs by: the Root at the other end, the anchors and relative
// pose, then the bearing or suspension items involved. Without a joint the text stays empty and is
// hashed all the same. It is rebuilt on each call; only GetHash caches.
int32_t Root::GetJointHash() {
    std::string text;
    if (const ConfigurableJoint* joint = GetComponent<ConfigurableJoint>()) {
        if (const ::Rigidbody* body = joint->connectedBody())
            if (const Root* other = body->GetComponent<Root>()) text += other->GUID.ToString();
        text += InvariantNumberFormat::Format(SavedAnchor) + InvariantNumberFormat::Format(joint->connectedAnchor()) +
                InvariantNumberFormat::Format(RelativePosition) + InvariantNumberFormat::Format(RelativeRotation);
        if (const MultiBlock* item = MultiblockAttachedToBearing.get()) text += "bearing?" + item->GUID.ToString();
        if (const auto* base = dynamic_cast<const Component*>(SuspensionSecondBase.object())) {
            text += "suspension?";
            if (MultiBlock* second = base->GetComponentInParent<MultiBlock>(true)) {
                text += second->GUID.ToString();
                // Passing false keeps the two suspension halves linked, so computing a hash
                // changes nothing in the model.
                if (RootHooks::SuspensionPartner)
                    if (const MultiBlock* first = RootHooks::SuspensionPartner(*second, false))
                        text += first->GUID.ToString();
            }
        }
    }
    JointSummary = text;
    return TextHash::Of(text);
}

// With touch false only the cached value is dropped and ModificationTime keeps its old stamp.
void Root::ClearCachedHash(bool touch) {
    HashDirty = true;
    if (touch) ModificationTime = Time::time();
}

// The Root's own cache has to go too, because its hash folds in the hash of each chunk.
void Root::ClearCachedHashesForAllChunks() {
    ClearCachedHash(true);
    for (RootChunkMesh* chunk : MeshCombiner->GetChunks()) chunk->MarkModified();
}

// Addresses[i] and Hashes[i] describe the same chunk, so both lists must grow together.
Root::ChunkHashes Root::GetChunksHashes() {
    ChunkHashes out;
    for (RootChunkMesh* chunk : MeshCombiner->GetChunks()) {
        out.Addresses.push_back({chunk->Address.X, chunk->Address.Y, chunk->Address.Z});
        out.Hashes.push_back(chunk->GetChunkHash());
    }
    return out;
}

// Same pairing as for chunks: first[i] is the GUID and second[i] the hash of one item.
std::pair<std::vector<std::string>, std::vector<int32_t>> Root::GetMultiblocksHashes() {
    std::pair<std::vector<std::string>, std::vector<int32_t>> out;
    for (MultiBlock* item : GetMultiBlocks()) {
        out.first.push_back(item->GUID.ToString());
        out.second.push_back(item->GetHash());
    }
    return out;
}

// Returns the addresses whose content differs plus those the peer has and this Root lacks. Say the
// peer lists A, B, C and we hold A unchanged, B changed long ago, and D. A drops out, B is
// returned as a mismatch, D is only flagged, and C is appended at the end, giving B, C.
std::vector<std::array<int32_t, 3>> Root::CompareChunksHashesAndRemoveExtra(
    const std::vector<std::array<int32_t, 3>>& peerAddresses, const std::vector<int32_t>& peerHashes) {
    std::vector<std::array<int32_t, 3>> result;
    if (peerAddresses.size() != peerHashes.size()) {
        Debug::LogWarning("chunk hashes: " + std::to_string(peerAddresses.size()) + " addresses but " +
                          std::to_string(peerHashes.size()) + " hashes, ignored");
        return result;
    }
    // This copy shrinks as chunks are matched; peerAddresses stays whole because its positions
    // index peerHashes.
    std::vector<std::array<int32_t, 3>> remaining = peerAddresses;
    Debug::Log("chunks count " + std::to_string(MeshCombiner->ChunkCount()));
    // A deletion may drop a chunk at once: walk the addresses and look each chunk up afresh.
    std::vector<Point> addresses;
    for (RootChunkMesh* chunk : MeshCombiner->GetChunks()) addresses.push_back(chunk->Address);
    for (const Point& address : addresses) {
        RootChunkMesh* chunk = MeshCombiner->GetChunkByAddress(address.X, address.Y, address.Z);
        if (!chunk) continue;
        const std::array<int32_t, 3> wire{address.X, address.Y, address.Z};
        const auto found = std::find(remaining.begin(), remaining.end(), wire);
        if (found == remaining.end()) {
            // The first call that misses the chunk only sets the flag. Deletion follows if a later
            // call misses it again with no match in between, since a match resets the flag.
            if (!chunk->MissingAtPeer) {
                chunk->MissingAtPeer = true;
                continue;
            }
            Debug::Log("Delete all mbs in the chunk!");
            // The chunk's items are copied into Refs because a deletion can change the list or
            // take the chunk away during the loop.
            std::vector<Ref<MultiBlock>> items;
            for (MultiBlock* item : chunk->GetMultiBlocks()) items.emplace_back(item);
            for (const auto& item : items)
                if (item) RaiseDelete(item.get());
            continue;
        }
        remaining.erase(found);
        // Searched in the full list, not in remaining: once A is erased from A, B, C, B sits at 0
        // there while its hash is still at 1.
        const size_t index = static_cast<size_t>(std::find(peerAddresses.begin(), peerAddresses.end(), wire) -
                                                 peerAddresses.begin());
        chunk->ReceivedHash = peerHashes[index];
        // A chunk modified within the grace time is left out even when the hashes differ, so a
        // fresh local change isn't reported yet.
        if (chunk->ReceivedHash != chunk->GetChunkHash() && GraceOver(chunk->ModificationTime)) {
            result.push_back(wire);
            Debug::Log("chunk hash mismatch");
        }
        chunk->MissingAtPeer = false;
    }
    // Whatever was never matched exists only at the peer, so it is returned without any grace
    // time.
    result.insert(result.end(), remaining.begin(), remaining.end());
    Debug::Log("returnaddresses count " + std::to_string(result.size()));
    return result;
}

// Item-level counterpart of the chunk comparison, limited to one chunk. If no chunk exists at the
// address, all peer GUIDs come back as missing.
std::vector<std::string> Root::CompareMultiblocksHashesAndRemoveExtraInChunk(const std::array<int32_t, 3>& address,
                                                                              const std::vector<std::string>& peerGuids,
                                                                              const std::vector<int32_t>& peerHashes) {
    std::vector<std::string> result;
    if (peerGuids.size() != peerHashes.size()) {
        Debug::LogWarning("item hashes: " + std::to_string(peerGuids.size()) + " GUIDs but " +
                          std::to_string(peerHashes.size()) + " hashes, ignored");
        return result;
    }
    std::vector<std::string> missing = peerGuids;
    if (RootChunkMesh* chunk = MeshCombiner->GetChunkByAddress(address[0], address[1], address[2])) {
        // The first deletion may remove its item (and an emptied chunk) at once: walk a copy.
        std::vector<Ref<MultiBlock>> items;
        for (MultiBlock* item : chunk->GetMultiBlocks()) items.emplace_back(item);
        for (const auto& ref : items) {
            MultiBlock* item = ref.get();
            if (!item) continue;
            const std::string guid = item->GUID.ToString();
            if (const auto m = std::find(missing.begin(), missing.end(), guid); m != missing.end()) missing.erase(m);
            const auto at = std::find(peerGuids.begin(), peerGuids.end(), guid);
            if (at == peerGuids.end()) {
                // Two steps again: the first absence sets ToDelete, a later one raises the
                // deletion. The item may be gone after RaiseDelete, so the loop moves on without
                // touching it.
                if (item->ToDelete) RaiseDelete(item);
                else item->ToDelete = true;
                continue;
            }
            const int32_t peerHash = peerHashes[static_cast<size_t>(at - peerGuids.begin())];
            if (peerHash != item->GetHash() && GraceOver(item->ModificationTime)) result.push_back(guid);
            item->ReceivedHash = peerHash;
            // Being listed by the peer withdraws an earlier mark, so only absences without a match
            // in between lead to deletion.
            item->ToDelete = false;
        }
    }
    result.insert(result.end(), missing.begin(), missing.end());
    Debug::Log("returnguids count " + std::to_string(result.size()));
    return result;
}
