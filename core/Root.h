#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Point.h"
#include "core/PointBlockDictionary.h"
#include "core/SerializableGuid.h"
#include "core/Subscription.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class Bearing;
class Block;
class ConfigurableJoint;
class DriverSeat;
struct JointData;
class MultiBlock;
class OnlinePlayRoot;
class PassengerSeat;
class Rigidbody;
class RootChunkMap;
class SuspensionSecondBase;
class TransformHack;

// One rigid assembly: a rigid body carrying every item welded to it, on its own integer grid (one cell
// is 0.5 local units; cell (0,0,0) spans 0..0.5 on each local axis). A Root whose object is tagged
// "Terrain" is ground. Roots joined by bearing and suspension joints make a machine.
class Root : public Behaviour {
public:
    Root();
    ~Root() override;

    SerializableGuid GUID;
    PointBlockDictionary Matrix;
    std::set<Point> FloodCells;
    bool FloodReachedBearingItem = false;
    bool FloodReachedGround = false;
    bool FloodReachedSecondBase = false;
    std::vector<std::string> PendingSplitGuids;
    std::vector<std::string> SplitGuids;
    std::vector<int32_t> PendingSplitIds;
    std::vector<int32_t> SplitIds;
    std::vector<int32_t> PendingSplitGroupIds;
    std::vector<int32_t> SplitGroupIds;
    bool DeletionFromPeer = false;
    Ref<MultiBlock> MultiblockAttachedToBearing;
    Ref<::SuspensionSecondBase> SuspensionSecondBase;
    std::vector<Ref<ConfigurableJoint>> BearingJoints;
    std::vector<Ref<ConfigurableJoint>> SuspensionJoints;
    std::vector<Ref<Bearing>> Bearings;
    std::vector<Ref<DriverSeat>> DriverSeats;
    std::vector<Ref<PassengerSeat>> PassengerSeats;
    Vector3 SavedAnchor;
    Vector3 RelativePosition;
    Quaternion RelativeRotation;
    Vector3 SavedPosition;
    Quaternion SavedRotation;
    std::unique_ptr<RootChunkMap> MeshCombiner;
    Ref<::OnlinePlayRoot> OnlinePlayRoot;
    Ref<::TransformHack> TransformHack;
    Ref<::Rigidbody> Rigidbody;
    std::string Summary;
    bool IsSeparating = false;
    std::vector<Ref<Root>> NewRoots;
    bool BearingJointLost = false;
    bool HashDirty = true;
    float ModificationTime = 0;
    std::string JointSummary;

    bool IsDeletingMultiblock() const { return isDeletingMultiblock_; }
    void SetIsDeletingMultiblock(bool v) { isDeletingMultiblock_ = v; }
    bool IsBusy() const { return IsSeparating || isDeletingMultiblock_; }
    bool IsGround() const;

    // Grid geometry.
    static Vector3 LocalPositionFromPoint(const Point& cell);
    // floor(2 * p) per axis of the world position in `frame`'s local space.
    static Point CalculatePoint(const Transform& frame, const Vector3& worldPosition);
    Point PointOfTransform(const Transform& t) const;
    // Each axis: cell + direction, to the nearest integer, halves to even.
    static Point NeighbourPoint(const Point& cell, const Vector3& direction);
    // The Block hit by a ray: the cell 0.05 behind the hit point, unless empty or the face is blocked.
    Block* GetBlockFromMultiBlock(const Vector3& hitPosition, const Vector3& hitNormal) const;
    PointBlockDictionary& GetMatrix() { return Matrix; }
    const PointBlockDictionary& GetMatrix() const { return Matrix; }
    // Distinct items in grid order.
    std::vector<MultiBlock*> GetMultiBlocks() const;

    // Places an item into the grid. An item that would overlap taken cells is destroyed instead and
    // false is returned. Sets neither the Block's nor the item's Root (the caller does).
    bool Put(MultiBlock& item, bool rebuildMesh);
    // One Block into a free cell (moving items between Roots); recomputes the mass.
    void Put(Block& block, const Point& cell);
    // Removes the Block's cell only while the grid holds that very Block there.
    bool RemoveCellOf(const Block& block);
    void MoveMultiblockTo(MultiBlock& item, Root& target);

    // Mass: every occupied cell weighs 1.
    void RecalculateMass();
    bool PutAndRecalculateMass(MultiBlock& item, bool rebuildMesh);
    void NormalizeMass();
    void ResetCenterOfMass();

    // Marks the item's chunk and the Root changed.
    void ClearCachedHash(MultiBlock* item);
    void ClearCachedHash();
    // ClearCachedHash after two physics steps, once a change has settled (a suspension's set-up).
    void ClearCachedHashDelayed();

    // The joint that holds this Root as peers receive it, or none without a configurable joint. A
    // bearing joint with no connected body hangs on the world's ground Root.
    std::optional<JointData> GetJointData() const;

    // Drops joints and bearings that no longer exist from the lists.
    void CleanJointsLists();

    // Removal. The item routine runs on whatever object starts it (the build controller uses the
    // bus's object, so it outlives both of them): its first steps run before StartCoroutine returns;
    // it takes the item's cells out, splits off what lost contact and destroys an emptied Root.
    // `onDone` is called exactly once however the routine ends (also when stopped or when the Root
    // or the item goes away under it). `notify`: a local deletion, announced with
    // "MultiblockDeleted"; false repeats a peer's, whose split identities come in the three lists.
    Routine DeleteMultiblock(MultiBlock* item, bool notify, std::vector<std::string> splitGuids,
                             std::vector<int32_t> splitIds, std::vector<int32_t> splitGroupIds,
                             std::function<void()> onDone);
    // The cells routine the item routine waits for.
    Routine DeleteMultiblock(std::vector<Point> cells, std::vector<std::string> splitGuids,
                             std::vector<int32_t> splitIds, std::vector<int32_t> splitGroupIds);
    // At once, without split check or mass change; an emptied Root stays.
    void DeleteMultiblockSimple(MultiBlock& item);
    // Cuts the item's signal links, deals with suspension halves and seats (before a deletion).
    static void PrepareMultiblockForRemoving(MultiBlock& item, bool notify);
    void DeleteBearingJoint(ConfigurableJoint* joint);
    void DeleteBlockBearingJoints(Block& block);
    void DisconnectAllConnections();
    void EjectPlayersFromSeats();

    // Connectivity. Faces join the cell beyond them when their connect flag is set, occupied or not.
    bool IsRemovalSafe(const Block& block) const;
    // Forward, Back, Up, Down, Right, Left faces with the connect flag, as cells of this grid.
    std::vector<Point> ConnectedNeighbours(const Block& block) const;
    Routine CheckNeighbour(Point cell);
    void ResetFlood();
    void FloodFill(Point cell);
    Routine SplitOff();

    // Hashes that peers compare.
    int32_t GetHash();
    int32_t GetJointHash();
    // touch: also restart the 5 s grace of ModificationTime.
    void ClearCachedHash(bool touch);
    void ClearCachedHashesForAllChunks();
    struct ChunkHashes {
        std::vector<std::array<int32_t, 3>> Addresses;
        std::vector<int32_t> Hashes;
    };
    ChunkHashes GetChunksHashes();
    std::pair<std::vector<std::string>, std::vector<int32_t>> GetMultiblocksHashes();
    // The addresses to ask the peer for; a chunk the peer lacks twice in a row loses its items
    // ("DeleteMultiblock", not announced). Parallel arrays of unequal length compare nothing.
    std::vector<std::array<int32_t, 3>> CompareChunksHashesAndRemoveExtra(
        const std::vector<std::array<int32_t, 3>>& peerAddresses, const std::vector<int32_t>& peerHashes);
    std::vector<std::string> CompareMultiblocksHashesAndRemoveExtraInChunk(const std::array<int32_t, 3>& address,
                                                                          const std::vector<std::string>& peerGuids,
                                                                          const std::vector<int32_t>& peerHashes);
    int32_t CachedHash() const { return cachedHash_; }

    // Seconds of game time a changed object is left alone by the comparisons.
    static constexpr float kHashGrace = 5.0f;
    // The local connectivity search gives up past this many closed nodes.
    static constexpr int kSearchLimit = 20;

    void Awake() override;
    // The companion that carries the body while something holds it; made at Start, or earlier by
    // whoever must hold the body before it starts.
    void EnsureTransformHack();
    void Start() override;
    void OnDestroy() override;

private:
    void AttachJointToBody(ConfigurableJoint& joint, ::Rigidbody* body);

    bool ConnectedByLocalSearch(const Point& from, const Point& to) const;

    bool isDeletingMultiblock_ = false;
    int32_t cachedHash_ = 0;
    Subscription regenerateSub_;
    Subscription meshCombineSub_;
};

// The item that a child collider object of a mod item belongs to.
class MultiBlockProxy final : public Behaviour {
public:
    Ref<::MultiBlock> MultiBlock;

    // The placed item behind a struck object: the MultiBlock on it, else the one its proxy names;
    // null for anything else (and for null).
    static ::MultiBlock* ItemOf(const GameObject* go);
};

// Marks a Root lifted by another player's gravity tool.
class Lifted final : public Behaviour {};

