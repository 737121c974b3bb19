#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/EventArgs.h"
#include "core/OnlineHooks.h"
#include "core/Subscription.h"
#include "engine/net/NetValue.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Behaviour.h"

class OnlinePlayRoot;
class Rigidbody;

// One online group of Roots, simulated together by its owner.
class OnlineRootGroup {
public:
    static constexpr float kHashCheckDelay = 1.0f;

    int32_t GroupId = 0;
    int32_t OwnerActor = -1;  // -1 until known
    std::set<int32_t> RootIds;
    int32_t MasterHash = 0;  // the master's hash of the group (code 72)
    std::string HashText;
    bool NotSynced = false;  // the not-synced effect is shown on the group's Roots
    Coroutine HashCheck;

    int32_t GetOwnerActor() const { return OwnerActor; }
    void SetOwnerActor(int32_t actor) {
        OwnerActor = actor;
        changed_ = true;
    }
    void AddRoot(int32_t rootId);
    void RemoveRoot(int32_t rootId);
    int GetRootCount() const { return static_cast<int>(RootIds.size()); }
    std::vector<int32_t> GetRootIds() const { return {RootIds.begin(), RootIds.end()}; }
    // The group's online Roots that exist here, ascending id.
    std::vector<OnlinePlayRoot*> GetRoots() const;
    void MarkChanged() { changed_ = true; }
    bool IsLocalOwner() const;
    // The hash of "owner: <owner><ids of the Roots present here>", recomputed only after a change.
    int32_t ComputeHash();
    bool IsGroupHashGood() { return MasterHash == ComputeHash(); }
    // Every Root here carries the master's hash of its present state (true without Roots).
    bool AreAllRootsHashesGood() const;
    // The not-synced look on every Root of the group but the save's ground Root, and off again.
    void ShowNotSyncedEffect();
    void DropNotSyncedEffect();
    // Checks the group again a second from now (a running check is dropped), on the bus's object so
    // that it outlives the Roots it looks at.
    void RestartHashCheck();

private:
    bool changed_ = true;
    int32_t cachedHash_ = 0;
};

// All online groups of the room: ids, owners, splits and merges, the groups hash, the motion
// stream of the local player's groups and the hand-over when a player leaves.
class GroupsManager final : public Behaviour {
public:
    GroupsManager() = default;
    GroupsManager(const GroupsManager&) = delete;
    static GroupsManager* Instance();
    static inline int32_t& GroupID = OnlineHooks::NextGroupId;  // next new group id

    std::map<int32_t, std::set<int32_t>> GroupsByOwner;
    int32_t CachedHash = 0;
    bool HashDirty = true;
    float ModificationTime = 0;

    OnlineRootGroup* GetGroup(int32_t id);
    // The group, made (owner unknown) when missing.
    OnlineRootGroup& EnsureGroup(int32_t id);
    std::vector<OnlineRootGroup*> GetGroups();
    std::vector<OnlinePlayRoot*> GetOnlinePlayRoots(int32_t groupId);
    // Moves the online Root with that id into the group (made if missing), out of its old group.
    void SetGroup(int32_t onlineRootId, int32_t group);
    // The group must exist; a missing one is logged and nothing changes.
    void SetOwner(int32_t group, int32_t actor);
    // Every body joined to `body` (its Root has an online record) goes into a new group that keeps
    // the owner of the body's current group.
    void Divide(Rigidbody& body);
    void MergeGroups(int32_t target, int32_t source);
    void RemoveRootFromGroup(int32_t rootId, int32_t group);
    std::vector<OnlineRootGroup*> GetGroupsWithLoadingEffect();
    void DropNotSyncedEffects();
    // When the master changes: deletes what was never confirmed in sync with the old one.
    void RemoveNotSyncedGroups();
    void ClearHash() { MarkChanged(); }
    int32_t GetHash();
    // One pass of the motion stream (every 1/12 s).
    void Send();
    // The content of code 72 for the current groups.
    NetArray BuildSnapshot();

    void Awake() override;
    void OnDestroy() override;

private:
    void MarkChanged();
    std::set<int32_t>& OwnedBy(int32_t actor) { return GroupsByOwner[actor]; }
    void OnPlayerLeft(const EventArgs& e);
    void OnChangeOwner(const EventArgs& e);

    std::map<int32_t, OnlineRootGroup> groups_;
    NetArray batchedStates_;
    std::vector<Subscription> subscriptions_;
};
