#include "online/session/GroupsManager.h"

#include <algorithm>

#include "core/ConnectedBodiesCollector.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"


namespace {
Ref<GroupsManager>& InstanceRef() {
    static Ref<GroupsManager> instance;
    return instance;
}
}  // namespace

GroupsManager* GroupsManager::Instance() { return InstanceRef().get(); }
void GroupsManager::Awake() { InstanceRef() = this; }
void GroupsManager::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

OnlineRootGroup* GroupsManager::GetGroup(int32_t id) {
    const auto it = groups_.find(id);
    return it == groups_.end() ? nullptr : &it->second;
}

OnlineRootGroup& GroupsManager::EnsureGroup(int32_t id) {
    OnlineRootGroup& g = groups_[id];
    g.Id = id;
    return g;
}

void GroupsManager::SetOwner(int32_t group, int32_t actor) {
    OnlineRootGroup& g = EnsureGroup(group);
    if (g.OwnerActor == actor) return;
    g.OwnerActor = actor;
    Changed = true;
}

void GroupsManager::RemoveRootFromGroup(int32_t rootId, int32_t group) {
    const auto it = groups_.find(group);
    if (it == groups_.end()) return;
    std::erase(it->second.RootIds, rootId);
    if (it->second.RootIds.empty()) groups_.erase(it);
    Changed = true;
}

void GroupsManager::SetGroup(int32_t onlineRootId, int32_t group) {
    Debug::Log("oprootid: " + std::to_string(onlineRootId) + " groupid: " + std::to_string(group));
    EnsureGroup(group);
    OnlinePlayRoot* found = nullptr;
    for (OnlinePlayRoot* r : GameObject::FindObjectsOfType<OnlinePlayRoot>(true))
        if (r->Id == onlineRootId) found = r;
    if (!found) {
        Debug::Log("no oproot found");
        return;
    }
    if (found->GroupId != group) {
        if (groups_.contains(found->GroupId)) RemoveRootFromGroup(onlineRootId, found->GroupId);
        else Debug::Log("old group doesn't exist");
    }
    OnlineRootGroup& g = EnsureGroup(group);
    if (std::find(g.RootIds.begin(), g.RootIds.end(), onlineRootId) == g.RootIds.end()) g.RootIds.push_back(onlineRootId);
    found->GroupId = group;
    Changed = true;
}

void GroupsManager::Divide(Rigidbody& body) {
    const Root* root = body.GetComponent<Root>();
    const OnlinePlayRoot* record = root ? root->OnlinePlayRoot.get() : nullptr;
    if (!record) {
        Debug::LogWarning("Divide: the body has no online root");
        return;
    }
    const int32_t group = GroupID++;
    const OnlineRootGroup* old = GetGroup(record->GroupId);
    const int32_t owner = old ? old->GetOwnerActor() : -1;
    for (Rigidbody* joined : ConnectedBodiesCollector::CollectConnectedBodies(&body).Bodies) {
        const Root* joinedRoot = joined->GetComponent<Root>();
        if (const OnlinePlayRoot* r = joinedRoot ? joinedRoot->OnlinePlayRoot.get() : nullptr) SetGroup(r->Id, group);
    }
    SetOwner(group, owner);
}
