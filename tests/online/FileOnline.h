#pragma once
#include <cstdint>

#include "core/EventBus.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlineSessionArgs.h"

// Files `online` (its Id set) as `root`'s online record, in `group` owned by `owner`.
inline void FileOnline(OnlinePlayRoot& online, Root& root, int32_t group, int32_t owner, GroupsManager& groups) {
    online.Root = &root;
    root.OnlinePlayRoot = &online;
    OnlinePlayRootArgs reg;
    reg.Root = &online;
    EventBus::DispatchEvent("RegisterOnlinePlayRoot", reg);
    groups.SetGroup(online.Id, group);
    groups.SetOwner(group, owner);
}
