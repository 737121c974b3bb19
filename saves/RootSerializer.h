#pragma once

#include <functional>
#include <string_view>

#include "core/BlockSide.h"
#include "core/records/RootSave.h"
#include "engine/scene/Routine.h"

class Block;
class Connection;
class GameObject;
class MultiBlock;
class Root;

// Turns one live Root into its RootSave, spread over frames: at most ten cells and ten items between
// two frame breaks, with "SaveProgress" sent at each break. Main thread only; the record shares no
// mutable object with the scene, so it may be written on another thread afterwards.
class RootSerializer {
public:
    using Completion = std::function<void(RootSave)>;

    // Calls `done` once with the finished record (also when the Root goes away meanwhile: then with
    // what was read until then).
    static Routine SerializeRootRoutine(Root& root, Completion done);
    // The same, then the dynamic Root's pose, mass and joint.
    static Routine DynamicRootRoutine(Root& root, Completion done);

    // The common part of an item record: kind, grounding, pose local to the Root, GUID, decorations.
    static MultiblockSave SaveMultiblockBase(MultiBlock& item);
    // The whole item record by kind; false when the kind is not saved at all.
    static bool SaveMultiblock(MultiBlock& item, MultiblockSave& out);
    static ConnectionSave SaveConnection(const Connection& connection);
    static void SaveConnections(const MultiBlock& item, MultiblockSave& record);
    // The bearing object mounted on `side` of `block`.
    static BearingSave SaveBearing(Block& block, BlockSide side, GameObject& bearingObject);
    static void SetBearingJointGuid(BearingSave& record, BlockSide side, std::string guidText);
    // Pose, mass and joint of a dynamic Root.
    static void SaveJointFields(Root& root, RootSave& record);
};
