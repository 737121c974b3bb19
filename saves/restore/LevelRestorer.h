#pragma once

#include "core/records/BlueprintSave.h"
#include "core/records/LevelSave.h"
#include "engine/scene/Routine.h"
#include "saves/restore/LevelRestoreHooks.h"

class Rigidbody;
class Root;
struct RestoreContext;

// Turns a level save back into the scene: the player's pose, the quick-access slots, the ground Root
// and one new Root per dynamic record (all in one frame, inactive and kinematic), then the joint step,
// then the seat, and last "OnRegenerateMeshesRequest" and "SaveLoaded". Damaged records are dropped
// or repaired one by one with a log line; the load always runs to its end, and the player is told
// once when something was left out.
class LevelRestorer {
public:
    static constexpr float kWorldLimit = 80000.0f;
    static constexpr const char* kDroppedMessage = "Some parts of this save were damaged and could not be restored";

    explicit LevelRestorer(LevelRestoreHooks hooks) : hooks_(std::move(hooks)) {}

    // Restores SaveManager's CurrentSave into its CurrentRoot (the world's ground Root). Run it on the
    // scene composition object; the restorer must outlive the routine.
    Routine LoadLevelRoutine();
    // The same for a given save and ground Root (tests, other callers).
    Routine LoadLevelRoutine(LevelSave save, Root* ground);

    // Fills one Root from its record (also used when placing blueprints).
    void RestoreRoot(Root& root, const RootSave& record, RestoreContext& context);
    // One dynamic Root in a new inactive, kinematic object "object", its body listed in the context;
    // none for a record beyond the world's edge.
    Rigidbody* RestoreDynamicRoot(const RootSave& record, RestoreContext& context);

    // Builds a blueprint's machines beside the existing ones: fresh GUIDs, the level's root, item and
    // joint restore, then every body posed relative to the current camera as it lay relative to the
    // saving one. With `freeze` the first body is handed to the gravity tool ("StopRigidbody").
    Routine LoadBlueprintRoutine(BlueprintSave blueprint, bool showLoading, bool freeze);
    // The point in the frame (position, rotation, per-axis scale).
    static Vector3 InverseTransformPoint(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                                         const Vector3& point);
    static Quaternion InverseTransformRotation(const Quaternion& frame, const Quaternion& rotation);
    static Quaternion TransformRotation(const Quaternion& frame, const Quaternion& local);

    // True when a coordinate lies beyond the world's edge.
    static bool IsOutOfWorld(const Vector3& p);
    // Exactly 15 slots; positions that are not inventory entries (count < 0: unknown) become -1.
    static std::vector<int32_t> RepairQuickAccess(std::vector<int32_t> slots, int32_t inventoryCount);

private:
    void RestoreItem(Root& root, const RootSave& rootRecord, const MultiblockSave& record, Transform& container,
                     RestoreContext& context);
    void RestoreBearing(Root& root, const BearingSave& record, RestoreContext& context);
    void RestoreDynamicRoots(const LevelSave& save, RestoreContext& context);

    LevelRestoreHooks hooks_;
};
