#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/OnlineHooks.h"
#include "engine/scene/Behaviour.h"

class Rigidbody;

// One online group of Roots owned by one player.
class OnlineRootGroup {
public:
    int32_t Id = 0;
    int32_t OwnerActor = -1;
    bool Loading = false;             // content still being received
    std::vector<int32_t> RootIds;

    int32_t GetOwnerActor() const { return OwnerActor; }
};

// The online groups of Roots by id.
class GroupsManager final : public Behaviour {
public:
    static GroupsManager* Instance();
    static inline int32_t& GroupID = OnlineHooks::NextGroupId;  // next new group id

    OnlineRootGroup* GetGroup(int32_t id);
    OnlineRootGroup& EnsureGroup(int32_t id);
    void SetOwner(int32_t group, int32_t actor);
    // Moves the online root with that id into the group (made if missing), out of its old group.
    void SetGroup(int32_t onlineRootId, int32_t group);
    void RemoveRootFromGroup(int32_t rootId, int32_t group);
    // Every body joined to `body` (its Root has an online record) goes into a new group that keeps
    // the owner of the body's current group.
    void Divide(Rigidbody& body);
    bool Changed = false;

    void Awake() override;
    void OnDestroy() override;

private:
    std::map<int32_t, OnlineRootGroup> groups_;
};
