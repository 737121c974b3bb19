/*
 * Answers whether the local player owns a Root; ownership is held by the group, so Roots sharing a
 * GroupId get the same answer.
 */
#include "online/replication/OnlinePlayRoot.h"

#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"

bool OnlinePlayRoot::IsMine() const {
    GroupsManager* groups = GroupsManager::Instance();
    OnlinePlayManager* session = OnlinePlayManager::Instance();
    if (!groups || !session) return false;
    const OnlineRootGroup* group = groups->GetGroup(GroupId);
    return group && group->GetOwnerActor() == session->LocalActorNumber();
}
